#include "platform/html/PaintWithin.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::html {

namespace {

// Room left around a thing's bounds on the device, for rounding and antialiasing.
constexpr qreal kDeviceSlack = 2;

constexpr auto drawRectsOn = [](QPainter& painter, const auto* rects, int count) {
    painter.drawRects(rects, count);
};
constexpr auto drawLinesOn = [](QPainter& painter, const auto* lines, int count) {
    painter.drawLines(lines, count);
};

template <typename Point> QRectF boundsOf(const Point* points, int count) {
    qreal left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min<qreal>(left, points[i].x());
        right = std::max<qreal>(right, points[i].x());
        top = std::min<qreal>(top, points[i].y());
        bottom = std::max<qreal>(bottom, points[i].y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF boundsOf(const QRectF& rect) {
    return rect.normalized();
}
QRectF boundsOf(const QRect& rect) {
    return QRectF(rect).normalized();
}
QRectF boundsOf(const QLineF& line) {
    return QRectF(line.p1(), line.p2()).normalized();
}
QRectF boundsOf(const QLine& line) {
    return boundsOf(QLineF(line));
}

// One clip set on the painter: the painter's clip changes by the operations in turn, each in the
// transform it was set with.
struct ClipStep {
    Qt::ClipOperation operation = Qt::NoClip;
    QTransform transform;
    bool isPath = true;
    QPainterPath path;
    QRegion region;
};

} // namespace

// The engine of a PaintWithin: it keeps the painter's state as the painter tells it, and hands it
// on to the target only before a thing it hands on, as a painter does with its engine: a piece
// dropped costs the target nothing, its pen and brush included.
class HandingOnEngine : public QPaintEngine {
public:
    HandingOnEngine(QPainter& target, const QRectF& within)
        : QPaintEngine(AllFeatures), target_(target), base_(target.worldTransform()),
          toDevice_(target.deviceTransform()), within_(target.deviceTransform().mapRect(within)) {}

    long long handedOn = 0;
    long long dropped = 0;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            pen_ = state.pen();
        if (flags & DirtyBrush)
            brush_ = state.brush();
        if (flags & DirtyBrushOrigin)
            brushOrigin_ = state.brushOrigin();
        if (flags & DirtyFont)
            font_ = state.font();
        if (flags & DirtyBackground)
            background_ = state.backgroundBrush();
        if (flags & DirtyBackgroundMode)
            backgroundMode_ = state.backgroundMode();
        if (flags & DirtyTransform)
            transform_ = state.transform();
        if (flags & DirtyHints)
            hints_ = state.renderHints();
        if (flags & DirtyCompositionMode)
            composition_ = state.compositionMode();
        if (flags & DirtyOpacity)
            opacity_ = state.opacity();
        if (flags & (DirtyClipPath | DirtyClipRegion)) {
            ClipStep step;
            step.operation = state.clipOperation();
            step.transform = state.transform();
            step.isPath = (flags & DirtyClipPath) != 0;
            if (step.isPath)
                step.path = state.clipPath();
            else
                step.region = state.clipRegion();
            // What came before a clip that replaces it no longer counts.
            if (step.operation == Qt::NoClip || step.operation == Qt::ReplaceClip)
                clips_.clear();
            clips_.push_back(std::move(step));
        }
        if (flags & DirtyClipEnabled)
            clipEnabled_ = state.isClipEnabled();
        dirty_ |= flags;
    }

    void drawRects(const QRect* rects, int count) override { handOnEach(rects, count, drawRectsOn); }
    void drawRects(const QRectF* rects, int count) override { handOnEach(rects, count, drawRectsOn); }
    void drawLines(const QLine* lines, int count) override { handOnEach(lines, count, drawLinesOn); }
    void drawLines(const QLineF* lines, int count) override { handOnEach(lines, count, drawLinesOn); }

    void drawEllipse(const QRectF& rect) override {
        if (kept(boundsOf(rect), true))
            target_.drawEllipse(rect);
    }
    void drawEllipse(const QRect& rect) override {
        if (kept(boundsOf(rect), true))
            target_.drawEllipse(rect);
    }
    void drawPath(const QPainterPath& path) override {
        if (kept(path.controlPointRect(), true))
            target_.drawPath(path);
    }
    void drawPoints(const QPointF* points, int count) override {
        if (count > 0 && kept(boundsOf(points, count), true))
            target_.drawPoints(points, count);
    }
    void drawPoints(const QPoint* points, int count) override {
        if (count > 0 && kept(boundsOf(points, count), true))
            target_.drawPoints(points, count);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count > 0 && kept(boundsOf(points, count), true))
            polygon(points, count, mode);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        if (count > 0 && kept(boundsOf(points, count), true))
            polygon(points, count, mode);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
        if (kept(boundsOf(rect), false))
            target_.drawPixmap(rect, pixmap, source);
    }
    void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& offset) override {
        if (kept(boundsOf(rect), false))
            target_.drawTiledPixmap(rect, pixmap, offset);
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        if (kept(boundsOf(rect), false))
            target_.drawImage(rect, image, source, flags);
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // Glyphs may reach past the item's advance and its ascent and descent (italics, accents).
        const qreal room = std::abs(item.ascent()) + std::abs(item.descent()) + 1;
        const qreal width = std::abs(item.width());
        if (!kept(QRectF(at.x() - width - room, at.y() - item.ascent() - room, 2 * (width + room),
                         item.ascent() + item.descent() + 2 * room),
                  false))
            return;
        // Given to the target's engine itself: the painter here has drawn the item's underline,
        // overline and strike-out as lines of their own, which the target's painter would draw
        // again. A save hands the target's state to its engine first.
        target_.save();
        target_.paintEngine()->drawTextItem(at, item);
        target_.restore();
    }

private:
    // Whether a thing of bounds (in this device's coordinates, stroked with the pen when stroked)
    // is to be handed on; when it is, the target has the state it is drawn with.
    bool kept(const QRectF& bounds, bool stroked) {
        if (transform_.type() != QTransform::TxProject && std::isfinite(bounds.left()) &&
            std::isfinite(bounds.top()) && std::isfinite(bounds.width()) && std::isfinite(bounds.height())) {
            qreal pen = 0, devicePen = 0;
            if (stroked && pen_.style() != Qt::NoPen) {
                // A join's miter reaches furthest; a cosmetic pen's width is the device's.
                const qreal reach = std::max<qreal>(1, pen_.widthF()) * std::max<qreal>(1, pen_.miterLimit());
                (pen_.isCosmetic() ? devicePen : pen) = reach;
            }
            const QRectF onDevice = (transform_ * toDevice_)
                                        .mapRect(bounds.adjusted(-pen, -pen, pen, pen))
                                        .adjusted(-devicePen - kDeviceSlack, -devicePen - kDeviceSlack,
                                                  devicePen + kDeviceSlack, devicePen + kDeviceSlack);
            if (!onDevice.intersects(within_)) {
                ++dropped;
                return false;
            }
        }
        ++handedOn;
        handOnState();
        return true;
    }

    // Hands on those of things of which some lie within, in one call.
    template <typename Thing, typename Draw> void handOnEach(const Thing* things, int count, Draw draw) {
        std::vector<Thing> within;
        for (int i = 0; i < count; ++i)
            if (kept(boundsOf(things[i]), true))
                within.push_back(things[i]);
        if (within.size() == size_t(count))
            draw(target_, things, count);
        else if (!within.empty())
            draw(target_, within.data(), int(within.size()));
    }

    template <typename Point> void polygon(const Point* points, int count, PolygonDrawMode mode) {
        switch (mode) {
        case OddEvenMode:
            target_.drawPolygon(points, count, Qt::OddEvenFill);
            break;
        case WindingMode:
            target_.drawPolygon(points, count, Qt::WindingFill);
            break;
        case ConvexMode:
            target_.drawConvexPolygon(points, count);
            break;
        case PolylineMode:
            target_.drawPolyline(points, count);
            break;
        }
    }

    void handOnState() {
        const DirtyFlags flags = dirty_;
        if (!flags)
            return;
        dirty_ = {};
        // A value the target has already is not set again: a picture would record it again.
        if ((flags & DirtyPen) && target_.pen() != pen_)
            target_.setPen(pen_);
        if ((flags & DirtyBrush) && target_.brush() != brush_)
            target_.setBrush(brush_);
        if (flags & DirtyBrushOrigin) // the painter tells it in whole pixels only
            target_.setBrushOrigin(brushOrigin_);
        if ((flags & DirtyFont) && target_.font() != font_)
            target_.setFont(font_);
        if ((flags & DirtyBackground) && target_.background() != background_)
            target_.setBackground(background_);
        if ((flags & DirtyBackgroundMode) && target_.backgroundMode() != backgroundMode_)
            target_.setBackgroundMode(backgroundMode_);
        if ((flags & DirtyHints) && target_.renderHints() != hints_) {
            target_.setRenderHints(target_.renderHints(), false);
            target_.setRenderHints(hints_, true);
        }
        if ((flags & DirtyCompositionMode) && target_.compositionMode() != composition_)
            target_.setCompositionMode(composition_);
        if ((flags & DirtyOpacity) && target_.opacity() != opacity_)
            target_.setOpacity(opacity_);
        for (const ClipStep& step : clips_) {
            if (step.operation == Qt::NoClip && !target_.hasClipping())
                continue;
            setTransform(step.transform * base_);
            if (step.isPath)
                target_.setClipPath(step.path, step.operation);
            else
                target_.setClipRegion(step.region, step.operation);
        }
        clips_.clear();
        if ((flags & DirtyClipEnabled) && target_.hasClipping() != clipEnabled_)
            target_.setClipping(clipEnabled_);
        if (flags & (DirtyTransform | DirtyClipPath | DirtyClipRegion))
            setTransform(transform_ * base_);
    }

    void setTransform(const QTransform& transform) {
        if (target_.worldTransform() != transform)
            target_.setTransform(transform);
    }

    QPainter& target_;
    const QTransform base_;     // the target's world transform, this device's origin
    const QTransform toDevice_; // from the target's coordinates to its device's
    const QRectF within_;       // on the target's device

    DirtyFlags dirty_;
    QPen pen_;
    QBrush brush_;
    QPointF brushOrigin_;
    QFont font_;
    QBrush background_;
    Qt::BGMode backgroundMode_ = Qt::TransparentMode;
    QTransform transform_;
    QPainter::RenderHints hints_;
    QPainter::CompositionMode composition_ = QPainter::CompositionMode_SourceOver;
    qreal opacity_ = 1;
    std::vector<ClipStep> clips_; // not handed on yet
    bool clipEnabled_ = false;
};

PaintWithin::PaintWithin(QPainter& target, const QRectF& within)
    : target_(target), engine_(std::make_unique<HandingOnEngine>(target, within)) {
    target_.save();
}

PaintWithin::~PaintWithin() {
    target_.restore();
}

QPaintEngine* PaintWithin::paintEngine() const {
    return engine_.get();
}

long long PaintWithin::handedOn() const {
    return engine_->handedOn;
}

long long PaintWithin::dropped() const {
    return engine_->dropped;
}

int PaintWithin::metric(PaintDeviceMetric metric) const {
    const QPaintDevice& device = *target_.device();
    switch (metric) {
    case PdmWidth:
        return device.width();
    case PdmHeight:
        return device.height();
    case PdmWidthMM:
        return device.widthMM();
    case PdmHeightMM:
        return device.heightMM();
    case PdmNumColors:
        return device.colorCount();
    case PdmDepth:
        return device.depth();
    case PdmDpiX:
        return device.logicalDpiX();
    case PdmDpiY:
        return device.logicalDpiY();
    case PdmPhysicalDpiX:
        return device.physicalDpiX();
    case PdmPhysicalDpiY:
        return device.physicalDpiY();
    case PdmDevicePixelRatio:
        return 1; // the target's painter scales to its device's pixels itself
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}

} // namespace platform::html
