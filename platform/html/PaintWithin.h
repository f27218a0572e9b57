#pragma once
// A paint device that hands what is painted on it on to another painter, less what lies wholly
// outside a rectangle of that painter's. Qt's layout of a document paints some things far outside
// the part asked for: the border of a frame that runs over many pages is drawn for every page on
// every sheet (some thousand pieces a sheet for a table cell of thousands of sheets, 1 MB and more
// of a sheet's picture, for what the sheet's clip hides anyway). Painted here, such pieces go no
// further, and what reaches the painter is what it would have been given, in the same order, with
// the same pen, brush, font, transform, clip, hints, opacity and composition.
//
// A thing is dropped only when its bounds, after the transform it is drawn with, plainly miss the
// rectangle (a stroke's width and a text's overhang allowed for); whatever cannot be bounded so
// (a perspective transform, bounds that are not finite) is handed on.

#include <QPaintDevice>
#include <QRectF>

#include <memory>

class QPainter;

namespace platform::html {

class PaintWithin : public QPaintDevice {
public:
    // target: an active painter, whose state is saved here and restored as this device goes (the
    // painter on this device must have ended by then); within: the rectangle kept, in target's
    // coordinates as they are now, which are the origin of this device's. Its metrics are those
    // of target's device.
    PaintWithin(QPainter& target, const QRectF& within);
    ~PaintWithin() override;
    PaintWithin(const PaintWithin&) = delete;
    PaintWithin& operator=(const PaintWithin&) = delete;

    QPaintEngine* paintEngine() const override;

    // How many things drawn were handed on, and how many dropped.
    long long handedOn() const;
    long long dropped() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPainter& target_;
    std::unique_ptr<class HandingOnEngine> engine_;
};

} // namespace platform::html
