#include "platform/html/SheetLayout.h"

#include "platform/html/LaidOut.h"
#include "platform/html/PaintWithin.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <vector>

namespace platform::html {

int FitPicturesWithin(QTextDocument& document, double width, double height) {
    if (width <= 0 || height <= 0)
        return 0;
    struct Fit {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Fit> fits;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const double w = image.width(), h = image.height();
            const double by = std::min({1.0, w > 0 ? width / w : 1.0, h > 0 ? height / h : 1.0});
            if (by >= 1)
                continue;
            if (w > 0)
                image.setWidth(std::max(1.0, w * by));
            if (h > 0)
                image.setHeight(std::max(1.0, h * by));
            fits.push_back({fragment.position(), fragment.length(), image});
        }
    if (fits.empty())
        return 0;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (const Fit& fit : fits) {
        edit.setPosition(fit.position);
        edit.setPosition(fit.position + fit.length, QTextCursor::KeepAnchor);
        edit.setCharFormat(fit.format);
    }
    edit.endEditBlock();
    return int(fits.size());
}

SheetLayout::SheetLayout(QTextDocument& document, const QPageLayout& page, double leastWidth)
    : document_(document) {
    const QRectF body = page.paintRect(QPageLayout::Point);
    const double bodyWidth = std::max(1.0, body.width() * kSheetDpi / 72);
    const double bodyHeight = std::max(1.0, body.height() * kSheetDpi / 72);
    width_ = std::max(bodyWidth, leastWidth);
    scale_ = bodyWidth / width_;
    height_ = bodyHeight / scale_;
    // Within the root frame's margins, less a pixel that rounding may add.
    const double margins = 2 * document.rootFrame()->frameFormat().margin() + 1;
    FitPicturesWithin(document, width_ - margins, height_ - margins);
    document.setPageSize(QSizeF(width_, height_));
}

bool SheetLayout::has(int index) {
    if (index <= 0)
        return true;
    QAbstractTextDocumentLayout* const layout = document_.documentLayout();
    // Lays out down to the sheet's end (and on to the layout's next check point).
    layout->hitTest(QPointF(0, (index + 1) * height_), Qt::FuzzyHit);
    if (!HasLines(document_.lastBlock()))
        return true; // there is more below the sheet's end
    return index < document_.pageCount();
}

void SheetLayout::paint(QPainter& painter, int index, double dpi) const {
    const QRectF view(0, index * height_, width_, height_);
    const double toDevice = scale_ * dpi / kSheetDpi;
    {
        // Qt's layout draws the border of a frame that runs over many sheets for each of them, on
        // every sheet: what lies outside this sheet's body goes no further than here.
        PaintWithin body(painter, QRectF(0, 0, width_ * toDevice, height_ * toDevice));
        QPainter drawn(&body);
        drawn.scale(toDevice, toDevice);
        drawn.translate(0, -view.top());
        drawn.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black); // on white paper, whatever the screen's
        document_.documentLayout()->draw(&drawn, context);
    }
    // The sheet's number, right below the body's right edge, as Qt prints it.
    painter.save();
    painter.scale(toDevice, toDevice);
    painter.translate(0, -view.top());
    // In the layout's pixels: a size in points would take the device's dots and be scaled again.
    QFont font = document_.defaultFont();
    if (font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * kSheetDpi / 72)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString number = QString::number(index + 1);
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(
        QPointF(view.right() - metrics.horizontalAdvance(number), view.bottom() + metrics.ascent() + 4),
        number);
    painter.restore();
}

double SheetLayout::laidOut() const {
    const int all = std::max(1, document_.characterCount());
    return std::clamp(double(LaidOutTo(document_.documentLayout())) / all, 0.0, 1.0);
}

} // namespace platform::html
