/*
 * Replays a recorded QPicture through a QPainter onto a device whose engine paints nothing and
 * appends each text item's string to one buffer, which TextsOf returns.
 */
#pragma once
// A paint device that keeps the texts drawn on it, in order: what a sheet's picture shows.

#include "platform/html/SheetLayout.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QString>

namespace KordoTest {

class TextsDrawn : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    QString text() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return int(platform::html::kSheetDpi);
        case PdmDevicePixelRatioScaled:
            // Qt wants the ratio multiplied by this scale, so the bare scale means a ratio of 1.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        QString texts;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // The blank marks the end of an item, not of a word: items "ab" and "c" give "ab c ".
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts += item.text() + u' '; }
        Type type() const override { return User; }
    };
    // Mutable because paintEngine() is const yet must hand out a non-const pointer; the device
    // keeps ownership.
    mutable Engine engine_;
};

// The texts picture draws, each followed by a blank.
inline QString TextsOf(const QPicture& picture) {
    // Declared before the painter, so that it outlives it.
    TextsDrawn texts;
    QPainter replay(&texts);
    replay.drawPicture(0, 0, picture);
    replay.end();
    return texts.text();
}

} // namespace KordoTest
