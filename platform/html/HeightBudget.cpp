/*
 * Estimates how tall a document will be from its text and formats alone, and flattens the
 * formatting from the paragraph on where the height they declare goes past a budget. HeightReading
 * walks frames, tables and paragraphs and keeps two sums, the full height and the height of the
 * same text at the ordinary font size; only their difference is held against the budget, so long
 * plain text does not use it up. HoldToHeightBudget takes a quick sum first, reads frame by frame
 * only when that sum is past the budget, and then hands the position found to holdFrom, which
 * changes formats but no text.
 */
#include "platform/html/HeightBudget.h"

#include "platform/html/FontMeasures.h"
#include "platform/html/GeometryBounds.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::html {

namespace {

constexpr double kLineFactor = 1.25;     // a line's height for a font's size
constexpr double kCharWidthFactor = 0.6; // the most room a character takes across
constexpr double kWordChars = 6;         // room a wrapped line may leave at its end
constexpr double kDefaultWidth = 800;    // when the page's is not known
constexpr double kLeastWidth = 100;

// A height as declared, and as its text would take at the ordinary size.
struct Height {
    // Margins, paddings, borders and images go into total only, so they count in full as declared.
    // A paragraph of 120 pixels that would take 40 at the ordinary size declares 80.
    double total = 0;
    double ordinary = 0;
    double declared() const { return total - ordinary; }
    Height& operator+=(const Height& other) {
        total += other.total;
        ordinary += other.ordinary;
        return *this;
    }
};

double outside(const QTextFrameFormat& format) {
    return format.topMargin() + format.bottomMargin() + 2 * (format.padding() + format.border());
}

// Reads a document's heights from the top, as its layout will, and where it goes past a budget.
class HeightReading {
public:
    HeightReading(const QTextDocument& document, double width, double budget)
        : document_(document), ordinaryFontPx_(FontPixels(document.defaultFont())),
          width_(width > 0 ? width : kDefaultWidth), budget_(budget) {}

    // Adds to y_ from where it stands, so it gives right positions only once per reading.
    // declaredAtMost leaves y_ alone and may come before it.
    Height whole() { return frame(document_.rootFrame(), width_); }

    // Where the paragraph that goes past the budget starts; -1: none (yet).
    int pastBudget() const { return pastBudget_; }

    // What the document declares, read quickly: each paragraph at the page's width, and every cell,
    // not a row's tallest (at least the frame-by-frame reading, which it is without frames).
    double declaredAtMost() {
        // Without frames the paragraphs simply follow each other, so this pass can already tell
        // which one crosses the budget. With frames the sum runs ahead of the real position, as
        // side-by-side cells are added up, and whole() has to find the place.
        const bool frames = !document_.rootFrame()->childFrames().isEmpty();
        double declared = 0;
        for (QTextBlock b = document_.begin(); b.isValid(); b = b.next()) {
            const double more = block(b, width_).declared();
            if (!frames && pastBudget_ < 0 && PastDeclaredBudget(declared + more, budget_))
                pastBudget_ = b.position();
            declared += more;
        }
        return declared + framesAround(document_.rootFrame());
    }

private:
    Height frame(QTextFrame* frame, double width) {
        const double around = frame == document_.rootFrame() ? 0 : outside(frame->frameFormat());
        // Half of what surrounds the frame goes above its content and half below, so that a
        // paragraph inside is measured from about where it stands. The root frame's own margins
        // are left out.
        y_.total += around / 2;
        auto* table = qobject_cast<QTextTable*>(frame);
        Height height = table ? this->table(table, width) : items(frame->begin(), frame->end(), width);
        height.total += around;
        y_.total += around / 2;
        return height;
    }

    static double framesAround(QTextFrame* frame) {
        double around = 0;
        for (QTextFrame* child : frame->childFrames()) {
            around += outside(child->frameFormat()) + framesAround(child);
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                const QTextTableFormat format = table->format();
                // Counts every row's spacing, borders and paddings, on top of the cells'
                // paragraphs, which declaredAtMost has already added from the list of blocks.
                around +=
                    table->rows() * (format.cellSpacing() + 2 * format.border() + 2 * format.cellPadding());
            }
        }
        return around;
    }

    Height items(QTextFrame::iterator it, QTextFrame::iterator end, double width) {
        Height height;
        for (; it != end; ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                height += frame(child, width);
            } else {
                const QTextBlock b = it.currentBlock();
                const Height h = block(b, width);
                // Tested before the paragraph is added to y_, so the position kept is the start of
                // the paragraph that crosses the budget, not of the one after it. The first one
                // found stays.
                if (pastBudget_ < 0 && PastDeclaredBudget(y_.declared() + h.declared(), budget_))
                    pastBudget_ = b.position();
                y_ += h;
                height += h;
            }
        }
        return height;
    }

    Height table(QTextTable* table, double width) {
        const QTextTableFormat format = table->format();
        const int columns = std::max(1, table->columns());
        // Columns share the width equally, but none is read narrower than kLeastWidth: at 800
        // pixels, 4 columns get 200 each, and 20 get 100 rather than 40.
        const double cellWidth = std::max(kLeastWidth, width / columns);
        Height height{format.cellSpacing(), 0};
        for (int r = 0; r < table->rows(); ++r) {
            const Height rowTop = y_;
            Height tallest;
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt gives a spanning cell for every place it covers; it is counted only at
                // its top left one, so its whole height falls to its first row.
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                // A cell's own padding, where it has one, replaces the table's.
                const double padding = cellFormat.hasProperty(QTextFormat::TableCellTopPadding)
                                           ? cellFormat.topPadding() + cellFormat.bottomPadding()
                                           : 2 * format.cellPadding();
                // Cells of a row stand side by side, so each is read from the row's top. Without
                // this a cell would start below its neighbour and the budget would seem passed too
                // early.
                y_ = rowTop;
                y_.total += padding / 2;
                const Height cellHeight = items(cell.begin(), cell.end(), cellWidth);
                tallest.total = std::max(tallest.total, padding + cellHeight.total);
                tallest.ordinary = std::max(tallest.ordinary, cellHeight.ordinary);
            }
            // The two maxima may come from different cells. With one cell of 300 plain pixels and
            // another of 200, 40 of them ordinary, the row is 300 in both sums and declares
            // nothing for its content: the plain cell makes it that tall anyway.
            const Height row{tallest.total + format.cellSpacing() + 2 * format.border(), tallest.ordinary};
            // Drops what the last cell read left in y_ and moves on by the whole row.
            y_ = rowTop;
            y_ += row;
            height += row;
        }
        return height;
    }

    // Its lines (each line break's wrapped on its own at width), as tall as its largest font or
    // line height says, its images and margins.
    Height block(const QTextBlock& block, double width) const {
        const QTextBlockFormat format = block.blockFormat();
        double fontPx = 0, images = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            fontPx = std::max(fontPx, CharPixels(chars, ordinaryFontPx_, 0));
            if (chars.isImageFormat())
                images += std::max(0.0, chars.toImageFormat().height());
        }
        // An empty paragraph has no fragments, yet still takes a line in its own character format.
        if (fontPx == 0)
            fontPx = CharPixels(block.charFormat(), ordinaryFontPx_, 0);
        const double line = LineHeight(format, format.lineHeight(), fontPx * kLineFactor);
        const QString text = block.text();
        const QList<QStringView> pieces = QStringView(text).split(QChar::LineSeparator); // between breaks
        const bool wraps = !format.nonBreakableLines();
        const double across = std::max(kLeastWidth, width);
        const auto lines = [&](double px) {
            const double charPx = px * kCharWidthFactor;
            // Never less than one character, which keeps the divisor above zero for large fonts:
            // at 200 pixels in a width of 100, charPx is 120 and the room would otherwise be 100 -
            // 720.
            const double room = std::max(charPx, across - kWordChars * charPx);
            double n = 0;
            // For 100 characters at 16 pixels in a width of 800, charPx is 9.6 and the room 742.4,
            // so 960 / 742.4 gives one line more than the first: 2 lines. An empty piece still
            // counts as 1.
            for (const QStringView piece : pieces)
                n += 1 +
                     (wraps ? std::min(double(piece.size()), std::floor(piece.size() * charPx / room)) : 0);
            return n;
        };
        // A line distance below zero can make line negative; it then counts as 0 and cannot take
        // height away.
        return {format.topMargin() + format.bottomMargin() + lines(fontPx) * std::max(0.0, line) + images,
                lines(ordinaryFontPx_) * ordinaryFontPx_ * kLineFactor};
    }

    const QTextDocument& document_;
    double ordinaryFontPx_;
    double width_;
    double budget_;
    Height y_; // from the document's top to where the reading stands
    int pastBudget_ = -1;
};

// Frames and tables from from on: no margins, paddings or spacings, borders of a pixel at most.
void holdFrames(QTextFrame* frame, int from) {
    for (QTextFrame* child : frame->childFrames()) {
        // Goes into the children before the test below, so that a frame starting before from is
        // left as it is while those inside it that start later are still held.
        holdFrames(child, from);
        if (child->firstPosition() < from)
            continue;
        QTextFrameFormat format = child->frameFormat();
        format.setMargin(0);
        format.setPadding(0);
        format.setBorder(std::min(format.border(), 1.0));
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat tableFormat = format.toTableFormat();
            tableFormat.setCellSpacing(0);
            tableFormat.setCellPadding(0);
            table->setFormat(tableFormat);
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    QTextTableCell cell = table->cellAt(r, c);
                    QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                    // Only cells with a padding of their own need this, since it would outlast the
                    // table's padding set to 0 above; a spanning cell is changed once.
                    if (cell.row() == r && cell.column() == c &&
                        cellFormat.hasProperty(QTextFormat::TableCellTopPadding)) {
                        cellFormat.setPadding(0);
                        cell.setFormat(cellFormat);
                    }
                }
        } else {
            child->setFrameFormat(format);
        }
    }
}

void holdFrom(QTextDocument& document, int from, double ordinaryFontPx) {
    QTextCursor range(&document);
    // Groups all the changes into one edit, so that they are undone together and the document is
    // not laid out again after each.
    range.beginEditBlock();
    range.setPosition(from);
    range.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QTextBlockFormat block;
    block.setTopMargin(0);
    block.setBottomMargin(0);
    block.setLineHeight(0, QTextBlockFormat::SingleHeight);
    range.mergeBlockFormat(block);
    // Images no taller than a line, their widths in proportion; one by one, before the font.
    const double line = ordinaryFontPx * kLineFactor;
    // Gathered first and applied after the walk, because setting a format changes the fragments
    // being iterated. The positions stay valid, as no text is added or removed.
    std::vector<std::pair<int, QTextImageFormat>> images; // where each starts, its format held
    for (QTextBlock b = document.findBlock(from); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            if (!chars.isImageFormat() || chars.toImageFormat().height() <= line)
                continue;
            QTextImageFormat image = chars.toImageFormat();
            // No narrower than an image is shown (see GeometryBounds.h).
            if (image.width() > 0)
                image.setWidth(std::max(kLeastImageWidthPx, image.width() * line / image.height()));
            image.setHeight(line);
            images.emplace_back(it.fragment().position(), image);
        }
    for (const auto& [position, image] : images) {
        QTextCursor at(&document);
        at.setPosition(position);
        at.setPosition(position + 1, QTextCursor::KeepAnchor);
        // Replaces the whole format, old font size included, which is why the merge of the
        // ordinary font below has to follow it.
        at.setCharFormat(image);
    }
    QTextCharFormat chars;
    chars.setFontPointSize(document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF()
                                                                   : ordinaryFontPx * 72 / 96);
    chars.setProperty(QTextFormat::FontPixelSize, qRound(ordinaryFontPx));
    // A merge keeps the properties it does not name, so a heading's adjustment would go on
    // enlarging the ordinary size unless it is set to 0.
    chars.setProperty(QTextFormat::FontSizeAdjustment, 0);
    range.mergeCharFormat(chars);
    holdFrames(document.rootFrame(), from);
    range.endEditBlock();
}

} // namespace

double EstimatedHeight(const QTextDocument& document, double pageWidth) {
    // The budget of 0 has no effect here, as pastBudget() is not asked for.
    return HeightReading(document, pageWidth, 0).whole().total;
}

bool HoldToHeightBudget(QTextDocument& document, double pageWidth, double budget) {
    HeightReading reading(document, pageWidth, budget);
    // Most documents are read quickly; those that may be past the budget, frame by frame.
    if (!PastDeclaredBudget(reading.declaredAtMost(), budget))
        return false;
    // Still -1 when the document has frames; the closer reading may then find that nothing goes
    // past the budget, and the document is left unchanged.
    if (reading.pastBudget() < 0)
        reading.whole();
    if (reading.pastBudget() >= 0)
        holdFrom(document, reading.pastBudget(), FontPixels(document.defaultFont()));
    return reading.pastBudget() >= 0;
}

} // namespace platform::html
