// What is painted through a PaintWithin reaches its target as it would have been painted there:
// every kind of thing a painter draws, in the painter's states (transforms, clips, opacity, a
// composition, a pen that reaches in from outside), on an image and on a picture replayed. What
// lies wholly outside the rectangle does not reach the target at all.

#include "platform/html/PaintWithin.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::html::PaintWithin;

// The rectangle lies well inside the image: after kOrigin, kWithin covers the pixels from (35, 30)
// to (235, 180) of 320 by 260, which leaves a margin on each side for things that cross its edges.
const QSize kImage(320, 260);
const QPointF kOrigin(15, 10);          // the target's own transform, under the device's
const QRectF kWithin(20, 20, 200, 150); // in the target's coordinates after kOrigin

using Paint = std::function<void(QPainter&)>;

// The hue differs at each of the 64 pixels: it grows by 40 a column and 9 a row, at most 280 + 63
// = 343, so the remainder by 360 never wraps. A tile shifted, or cut from another part, therefore
// shows. The alpha of 200 lets a second drawing show too.
QPixmap pattern() {
    QImage image(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, y, QColor::fromHsv((x * 40 + y * 9) % 360, 200, 220, 200));
    return QPixmap::fromImage(image);
}

QImage blank() {
    QImage image(kImage, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without the fill, two images painted alike could still
    // differ.
    image.fill(Qt::white);
    return image;
}

// The image of setup then draw, painted on target straight or through a PaintWithin; the number
// of things the PaintWithin handed on and dropped in *handedOn and *dropped.
enum class Target { Image, Picture };
// Both ways run the same setup and draw on a target with the same transform, so only the device
// between them can make the images differ. The counts are written only when within is true;
// otherwise the caller's values stay as they were.
QImage painted(Target target, bool within, const Paint& setup, const Paint& draw,
               long long* handedOn = nullptr, long long* dropped = nullptr) {
    QImage image = blank();
    QPicture picture;
    QPainter painter;
    if (target == Target::Image)
        painter.begin(&image);
    else
        painter.begin(&picture);
    // Moved before the PaintWithin is made, so the device has to work on a painter that already
    // has a transform.
    painter.translate(kOrigin);
    const auto paint = [&](QPainter& on) {
        // Set before setup, so that the states' own clips can narrow it with IntersectClip.
        on.setClipRect(kWithin); // as the sheets are: what lies outside is not seen anyway
        setup(on);
        draw(on);
    };
    if (within) {
        PaintWithin device(painter, kWithin);
        QPainter through(&device);
        paint(through);
        // Ended before the counts are read, so that they cover the whole drawing, and before the
        // device it paints on goes away.
        through.end();
        if (handedOn)
            *handedOn = device.handedOn();
        if (dropped)
            *dropped = device.dropped();
    } else {
        paint(painter);
    }
    // A picture can be replayed only once its recording has ended. Its commands then go to the
    // blank image, so both targets are compared as pixels.
    painter.end();
    if (target == Target::Picture) {
        QPainter replay(&image);
        replay.drawPicture(0, 0, picture);
    }
    return image;
}

TEST(PaintWithin, HandsOnWhatTheTargetWouldHaveBeenGiven) {
    const struct {
        const char* name;
        Paint setup;
    } states[] = {
        {"plain", [](QPainter&) {}},
        {"scaled and moved",
         [](QPainter& p) {
             // A point (x, y) lands at (1.6x + 12, 1.3y - 7): (30, 30) goes to (60, 32).
             p.translate(12, -7);
             p.scale(1.6, 1.3);
         }},
        {"turned, antialiased",
         [](QPainter& p) {
             // The turn is about (110, 90), near the middle of kWithin, so what was in view mostly
             // stays there.
             p.translate(110, 90);
             p.rotate(27);
             p.translate(-110, -90);
             p.setRenderHint(QPainter::Antialiasing);
         }},
        {"half opaque, clipped again, multiplied",
         [](QPainter& p) {
             p.setOpacity(0.5);
             // Intersected with kWithin, this leaves 40 to 160 across and 30 to 170 down: the
             // rectangle's own bottom, 230, is cut at 170.
             p.setClipRect(QRectF(40, 30, 120, 200), Qt::IntersectClip);
             p.setCompositionMode(QPainter::CompositionMode_Multiply);
         }},
        {"clip saved and restored",
         [](QPainter& p) {
             p.translate(5, 8); // not the transform of the clip restored
             p.save();
             p.scale(2, 2);
             // Under the move and the scale this clip runs from (25, 28) to (105, 108). After
             // restore the wider clip must hold again, where it was set: put back under the
             // present transform, it would lie 5 to the right and 8 down.
             p.setClipRect(QRectF(10, 10, 40, 40), Qt::IntersectClip);
             p.fillRect(QRectF(0, 0, 100, 100), QColor(255, 0, 0, 90));
             p.restore();
         }},
    };
    const QPixmap tile = pattern();
    const QColor ink(20, 40, 160, 140); // drawn twice, it would show darker
    const struct {
        const char* name;
        Paint draw;
        bool seen; // some of it lies within
    } things[] = {
        {"rectangles in one call, one far outside",
         [&](QPainter& p) {
             p.setPen(QPen(ink, 3));
             p.setBrush(QColor(200, 120, 0, 120));
             // One call mixes a rectangle inside, one far below and one across the right and
             // bottom edges, so the call can be neither dropped whole nor judged by its first
             // rectangle.
             const QRectF rects[] = {{30, 30, 50, 40}, {30, 3000, 50, 40}, {150, 120, 100, 80}};
             p.drawRects(rects, 3);
             // Whole-number coordinates reach a paint engine through a function of their own, so
             // both kinds are drawn here and in the things below.
             const QRect whole[] = {{60, 60, 20, 20}, {-900, 60, 20, 20}};
             p.drawRects(whole, 2);
         },
         true},
        {"rectangles far outside",
         [&](QPainter& p) {
             p.setBrush(Qt::black);
             p.drawRect(QRectF(30, 2000, 50, 40));
             p.drawRect(QRect(-500, 40, 50, 40));
         },
         false},
        {"lines, and a thick one from outside",
         [&](QPainter& p) {
             p.setPen(QPen(ink, 1));
             p.drawLine(QLineF(25, 40, 210, 160));
             p.drawLine(QLine(30, 150, 190, 30));
             p.setPen(QPen(ink, 16, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
             p.drawLine(QLineF(40, 12, 190, 12)); // its middle outside, its half width within
         },
         true},
        {"a cosmetic line far outside", [&](QPainter& p) { p.drawLine(QLineF(0, 4000, 300, 4000)); }, false},
        {"ellipses and a path",
         [&](QPainter& p) {
             // Dashes are counted from the start of an outline, so an outline cut at the
             // rectangle's edge would show them shifted.
             p.setPen(QPen(ink, 2, Qt::DashLine));
             p.setBrush(QBrush(tile));
             // The tile repeats every 8, so an origin of (3, 5) that got lost would move the
             // pattern visibly.
             p.setBrushOrigin(3, 5);
             p.drawEllipse(QRectF(40, 40, 90, 60));
             p.drawEllipse(QRect(150, 100, 60, 90));
             QPainterPath path;
             path.moveTo(30, 160);
             path.cubicTo(80, 20, 160, 260, 215, 60);
             path.closeSubpath();
             p.drawPath(path);
         },
         true},
        {"polygons of each fill, and points",
         [&](QPainter& p) {
             p.setPen(QPen(ink, 2));
             p.setBrush(QColor(0, 160, 90, 100));
             // The outline crosses itself: the odd-even fill leaves the star's middle empty, while
             // the winding fill below, on the same star moved 100 to the right, fills it. A fill
             // rule mixed up changes the middle.
             const QPointF star[] = {{60, 30}, {90, 120}, {20, 60}, {110, 60}, {30, 120}};
             p.drawPolygon(star, 5, Qt::OddEvenFill);
             const QPoint shifted[] = {{160, 30}, {190, 120}, {120, 60}, {210, 60}, {130, 120}};
             p.drawPolygon(shifted, 5, Qt::WindingFill);
             const QPointF convex[] = {{40, 140}, {90, 130}, {100, 165}};
             p.drawConvexPolygon(convex, 3);
             const QPoint line[] = {{120, 140}, {150, 168}, {180, 131}, {230, 170}};
             // The brush is still set, but a polyline is not filled: handed on as a polygon, it
             // would be.
             p.drawPolyline(line, 4);
             p.setPen(QPen(Qt::red, 5));
             const QPointF dots[] = {{25, 25}, {215, 165}};
             p.drawPoints(dots, 2);
             const QPoint far[] = {{25, 900}};
             p.drawPoints(far, 1);
         },
         true},
        {"pictures, tiled and scaled",
         [&](QPainter& p) {
             // The source leaves out the tile's outer ring of pixels, which would appear if the
             // source rectangle were lost.
             p.drawPixmap(QRectF(30, 30, 40, 30), tile, QRectF(1, 1, 6, 6));
             p.drawImage(QRectF(100, 50, 64, 48), tile.toImage());
             p.drawTiledPixmap(QRectF(120, 110, 110, 70), tile, QPointF(2, 3));
             p.drawImage(QRectF(100, 5000, 64, 48), tile.toImage());
         },
         true},
        {"text, underlined, struck out and overlined",
         [&](QPainter& p) {
             QFont font;
             // A size in pixels does not depend on the resolution of the device painted on, as one
             // in points would.
             font.setPixelSize(18);
             p.setFont(font);
             p.setPen(ink);
             p.drawText(QPointF(25, 50), QStringLiteral("Печать sheet"));
             font.setUnderline(true);
             font.setStrikeOut(true);
             font.setOverline(true);
             font.setItalic(true);
             p.setFont(font);
             p.drawText(QPointF(25, 90), QStringLiteral("подчёркнуто"));
             p.drawText(QRectF(25, 100, 180, 80), Qt::TextWordWrap,
                        QStringLiteral("много слов в несколько строк, all decorated"));
             p.drawText(QPointF(25, 3000), QStringLiteral("далеко"));
         },
         true},
    };
    // Two targets, five states and eight things make 80 combinations, each painted twice on fresh
    // targets.
    for (const Target target : {Target::Image, Target::Picture})
        for (const auto& state : states)
            for (const auto& thing : things) {
                SCOPED_TRACE(std::string(target == Target::Image ? "on an image, " : "on a picture, ") +
                             state.name + ", " + thing.name);
                long long handedOn = 0, dropped = 0;
                const QImage straight = painted(target, false, state.setup, thing.draw);
                const QImage through = painted(target, true, state.setup, thing.draw, &handedOn, &dropped);
                // The images must match exactly, with no tolerance.
                EXPECT_TRUE(straight == through);
                // The state's own fill, when it has one, is handed on too.
                EXPECT_EQ(handedOn > 0, thing.seen || std::string(state.name) == "clip saved and restored");
                if (!thing.seen) {
                    // Checked only for things wholly outside; a thing partly seen may have nothing
                    // to drop.
                    EXPECT_GT(dropped, 0);
                }
                // HasFailure looks at the whole test so far, so the first combination that fails
                // ends it, and the two saved images are not overwritten by later ones.
                if (::testing::Test::HasFailure()) {
                    straight.save(QStringLiteral("paint-within-straight.png"));
                    through.save(QStringLiteral("paint-within-through.png"));
                    return;
                }
            }
}

// A picture records nothing of a thing dropped, not even the pen and brush it was to be drawn with.
TEST(PaintWithin, ARecordingKeepsNothingOfWhatIsDropped) {
    // Gives the size of a recording that holds one visible rectangle and the given number of
    // rectangles below kWithin.
    const auto recorded = [](int outside) {
        QPicture picture;
        QPainter painter(&picture);
        {
            PaintWithin device(painter, kWithin);
            QPainter through(&device);
            through.setClipRect(kWithin);
            through.fillRect(QRectF(30, 30, 40, 40), Qt::gray);
            for (int i = 0; i < outside; ++i) {
                // Pen and brush change from one round to the next, so a device that passed them on
                // at once would make the recording grow even with each rectangle dropped. The
                // rectangles start at 1000 down, far below the bottom at 170.
                through.setPen(QPen(QColor(i % 256, 0, 0), 1 + i % 3));
                through.setBrush(QColor(0, i % 256, 0));
                through.drawRect(QRectF(30, 1000 + 60 * i, 50, 50));
            }
        }
        // The inner block has already ended through and then device, in that order, so nothing
        // paints on painter any more.
        painter.end();
        return picture.size();
    };
    // A thousand dropped rectangles may not add a single byte to the recording of the visible one.
    EXPECT_EQ(recorded(1000), recorded(0));
}

} // namespace
