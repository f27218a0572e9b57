#include "platform/html/HeightBudget.h"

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

// A line's height for a font of a size, and the most room a character of it takes across.
constexpr double kLineFactor = 1.25;
constexpr double kCharWidthFactor = 0.6;
// The width a document is read at when its page's is not known, and the least.
constexpr double kDefaultWidth = 800;
constexpr double kLeastWidth = 100;

double pixels(double points) {
    return points * 96 / 72;
}

double fontPixels(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : pixels(std::max(1.0, font.pointSizeF()));
}

// A height as the document declares it, and as its text would take at the ordinary size, without
// margins, paddings, spacings or images.
struct Height {
    double total = 0;
    double ordinary = 0;
    Height& operator+=(const Height& other) {
        total += other.total;
        ordinary += other.ordinary;
        return *this;
    }
};

// Adds up the heights of a document from the top, as its layout will meet them; past the budget
// (when holding), sets what it meets to the ordinary size.
class HeightReading {
public:
    HeightReading(QTextDocument& document, double budget, bool hold)
        : document_(document), ordinaryFontPx_(fontPixels(document.defaultFont())), budget_(budget),
          hold_(hold) {}

    Height frame(QTextFrame* frame, double width) {
        QTextFrameFormat format = frame->frameFormat();
        if (holding() && frame != document_.rootFrame() && !isOrdinary(format)) {
            format.setMargin(0);
            format.setPadding(0);
            format.setBorder(0);
            frame->setFrameFormat(format);
            changed_ = true;
        }
        const double around = frame == document_.rootFrame() ? 0 : outside(format);
        y_.total += around / 2;
        Height height{around, 0};
        if (auto* table = qobject_cast<QTextTable*>(frame))
            height += this->table(table, width);
        else
            height += items(frame->begin(), frame->end(), width);
        y_.total += around / 2;
        return height;
    }

    // What the document declares, read quickly: its paragraphs one after the other, each at the
    // page's width, and its frames and tables with the spacing of every row. A table counts each
    // of its cells rather than its tallest in a row: more than the frame-by-frame reading gives
    // for any real table.
    double declaredAtMost(double width) {
        double declared = 0;
        for (QTextBlock b = document_.begin(); b.isValid(); b = b.next()) {
            const Height height = block(b, width);
            declared += height.total - height.ordinary;
        }
        return declared + framesAround(document_.rootFrame());
    }

    bool changed() const { return changed_; }

private:
    // Past the budget: what the document declares from its top beyond its text at the ordinary size.
    bool holding() const { return hold_ && y_.total - y_.ordinary > budget_; }

    static double framesAround(QTextFrame* frame) {
        double around = 0;
        for (QTextFrame* child : frame->childFrames()) {
            around += outside(child->frameFormat()) + framesAround(child);
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                const QTextTableFormat format = table->format();
                around +=
                    table->rows() * (format.cellSpacing() + 2 * format.border() + 2 * format.cellPadding());
            }
        }
        return around;
    }

    static double outside(const QTextFrameFormat& format) {
        return format.topMargin() + format.bottomMargin() + 2 * (format.padding() + format.border());
    }

    static bool isOrdinary(const QTextFrameFormat& format) {
        return format.topMargin() == 0 && format.bottomMargin() == 0 && format.padding() == 0 &&
               format.border() <= 1;
    }

    Height items(QTextFrame::iterator it, QTextFrame::iterator end, double width) {
        Height height;
        for (; it != end; ++it) {
            if (QTextFrame* child = it.currentFrame())
                height += frame(child, width);
            else
                height += block(it.currentBlock(), width);
        }
        return height;
    }

    Height table(QTextTable* table, double width) {
        QTextTableFormat format = table->format();
        if (holding() && (format.cellSpacing() > 0 || format.cellPadding() > 0 || format.border() > 1)) {
            format.setCellSpacing(0);
            format.setCellPadding(0);
            format.setBorder(std::min(format.border(), 1.0));
            table->setFormat(format);
            changed_ = true;
        }
        const int rows = table->rows();
        const int columns = std::max(1, table->columns());
        const double cellWidth = std::max(kLeastWidth, width / columns);
        Height height{format.cellSpacing(), 0};
        for (int r = 0; r < rows; ++r) {
            const Height rowTop = y_;
            Height tallest;
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                if (holding() && (cellFormat.topPadding() > 0 || cellFormat.bottomPadding() > 0)) {
                    cellFormat.setPadding(0);
                    cell.setFormat(cellFormat);
                    changed_ = true;
                }
                const double padding = cellFormat.hasProperty(QTextFormat::TableCellTopPadding)
                                           ? cellFormat.topPadding() + cellFormat.bottomPadding()
                                           : 2 * format.cellPadding();
                y_ = rowTop;
                y_.total += padding / 2;
                const Height cellHeight = items(cell.begin(), cell.end(), cellWidth);
                tallest.total = std::max(tallest.total, padding + cellHeight.total);
                tallest.ordinary = std::max(tallest.ordinary, cellHeight.ordinary);
            }
            const Height row{tallest.total + format.cellSpacing() + 2 * format.border(), tallest.ordinary};
            y_ = rowTop;
            y_ += row;
            height += row;
        }
        return height;
    }

    Height block(const QTextBlock& block, double width) {
        if (holding())
            holdBlock(block);
        const QTextBlockFormat format = block.blockFormat();
        double fontPx = 0;
        double images = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            fontPx = std::max(fontPx, charPixels(chars));
            if (chars.isImageFormat())
                images += std::max(0.0, chars.toImageFormat().height());
        }
        if (fontPx == 0)
            fontPx = charPixels(block.charFormat());
        const double single = fontPx * kLineFactor;
        double line = single;
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            line = single * format.lineHeight() / 100;
            break;
        case QTextBlockFormat::FixedHeight:
            line = format.lineHeight();
            break;
        case QTextBlockFormat::MinimumHeight:
            line = std::max(single, format.lineHeight());
            break;
        case QTextBlockFormat::LineDistanceHeight:
            line = single + format.lineHeight();
            break;
        default:
            break;
        }
        const int length = std::max(0, block.length() - 1);
        const double across = std::max(kLeastWidth, width);
        const double breaks = length > 0 ? double(block.text().count(QChar::LineSeparator)) : 0;
        const auto lines = [&](double px) {
            return 1 + std::floor(length * px * kCharWidthFactor / across) + breaks;
        };
        const Height height{format.topMargin() + format.bottomMargin() + lines(fontPx) * std::max(0.0, line) +
                                images,
                            lines(ordinaryFontPx_) * ordinaryFontPx_ * kLineFactor};
        y_ += height;
        return height;
    }

    double charPixels(const QTextCharFormat& format) const {
        double px = ordinaryFontPx_;
        if (format.hasProperty(QTextFormat::FontPixelSize))
            px = format.intProperty(QTextFormat::FontPixelSize);
        else if (format.hasProperty(QTextFormat::FontPointSize))
            px = pixels(format.doubleProperty(QTextFormat::FontPointSize));
        const int adjustment = format.intProperty(QTextFormat::FontSizeAdjustment);
        return std::max(0.0, px) * (adjustment > 0 ? 1 + 0.5 * adjustment : 1);
    }

    // Sets block and its text to the ordinary size.
    void holdBlock(const QTextBlock& block) {
        QTextCursor cursor(&document_);
        QTextBlockFormat format = block.blockFormat();
        if (format.topMargin() != 0 || format.bottomMargin() != 0 ||
            format.lineHeightType() != QTextBlockFormat::SingleHeight) {
            format.setTopMargin(0);
            format.setBottomMargin(0);
            format.setLineHeight(0, QTextBlockFormat::SingleHeight);
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
            changed_ = true;
        }
        const double line = ordinaryFontPx_ * kLineFactor;
        std::vector<std::pair<QTextFragment, QTextCharFormat>> held;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat chars = it.fragment().charFormat();
            bool change = false;
            if (charPixels(chars) > ordinaryFontPx_) {
                chars.clearProperty(QTextFormat::FontPixelSize);
                chars.clearProperty(QTextFormat::FontSizeAdjustment);
                chars.setFontPointSize(
                    document_.defaultFont().pointSizeF() > 0 ? document_.defaultFont().pointSizeF() : 9);
                change = true;
            }
            if (chars.isImageFormat()) {
                QTextImageFormat image = chars.toImageFormat();
                if (image.height() > line) {
                    if (image.width() > 0)
                        image.setWidth(image.width() * line / image.height());
                    image.setHeight(line);
                    chars = image;
                    change = true;
                }
            }
            if (change)
                held.emplace_back(it.fragment(), chars);
        }
        for (const auto& [fragment, chars] : held) {
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(chars);
            changed_ = true;
        }
    }

    QTextDocument& document_;
    double ordinaryFontPx_;
    double budget_;
    bool hold_;
    Height y_; // from the document's top to where the reading stands
    bool changed_ = false;
};

} // namespace

double EstimatedHeight(const QTextDocument& document, double pageWidth) {
    // Reading only: nothing is set.
    auto& readOnly = const_cast<QTextDocument&>(document);
    HeightReading reading(readOnly, 0, false);
    return reading.frame(readOnly.rootFrame(), pageWidth > 0 ? pageWidth : kDefaultWidth).total;
}

bool HoldToHeightBudget(QTextDocument& document, double pageWidth, double budget) {
    const double width = pageWidth > 0 ? pageWidth : kDefaultWidth;
    // Most documents are read quickly; those that may be past the budget, frame by frame.
    if (HeightReading(document, budget, false).declaredAtMost(width) <= budget)
        return false;
    HeightReading reading(document, budget, false);
    const Height whole = reading.frame(document.rootFrame(), width);
    if (whole.total - whole.ordinary <= budget)
        return false;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    HeightReading holding(document, budget, true);
    holding.frame(document.rootFrame(), width);
    edit.endEditBlock();
    return holding.changed();
}

} // namespace platform::html
