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

// Adds up the heights of a document from the top, as its layout will meet them; past the budget
// (when holding), sets what it meets to the ordinary size.
class HeightReading {
public:
    HeightReading(QTextDocument& document, double budget, bool hold)
        : document_(document), ordinaryFontPx_(fontPixels(document.defaultFont())), budget_(budget),
          hold_(hold) {}

    double frame(QTextFrame* frame, double width) {
        QTextFrameFormat format = frame->frameFormat();
        if (holding() && frame != document_.rootFrame() && !isOrdinary(format)) {
            format.setMargin(0);
            format.setPadding(0);
            format.setBorder(0);
            frame->setFrameFormat(format);
            changed_ = true;
        }
        const double around = frame == document_.rootFrame() ? 0 : outside(format);
        y_ += around / 2;
        double height = around;
        if (auto* table = qobject_cast<QTextTable*>(frame))
            height += this->table(table, width);
        else
            height += items(frame->begin(), frame->end(), width);
        y_ += around / 2;
        return height;
    }

    bool changed() const { return changed_; }

private:
    bool holding() const { return hold_ && y_ > budget_; }

    static double outside(const QTextFrameFormat& format) {
        return format.topMargin() + format.bottomMargin() + 2 * (format.padding() + format.border());
    }

    static bool isOrdinary(const QTextFrameFormat& format) {
        return format.topMargin() == 0 && format.bottomMargin() == 0 && format.padding() == 0 &&
               format.border() <= 1;
    }

    double items(QTextFrame::iterator it, QTextFrame::iterator end, double width) {
        double height = 0;
        for (; it != end; ++it) {
            if (QTextFrame* child = it.currentFrame())
                height += frame(child, width);
            else
                height += block(it.currentBlock(), width);
        }
        return height;
    }

    double table(QTextTable* table, double width) {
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
        double height = format.cellSpacing();
        for (int r = 0; r < rows; ++r) {
            const double rowTop = y_;
            double tallest = 0;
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
                y_ = rowTop + padding / 2;
                tallest = std::max(tallest, padding + items(cell.begin(), cell.end(), cellWidth));
            }
            const double row = tallest + format.cellSpacing() + 2 * format.border();
            y_ = rowTop + row;
            height += row;
        }
        return height;
    }

    double block(const QTextBlock& block, double width) {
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
        const double lines = 1 + std::floor(length * fontPx * kCharWidthFactor / across) +
                             double(length > 0 ? block.text().count(QChar::LineSeparator) : 0);
        const double height =
            format.topMargin() + format.bottomMargin() + lines * std::max(0.0, line) + images;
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
    double y_ = 0;
    bool changed_ = false;
};

} // namespace

double EstimatedHeight(const QTextDocument& document, double pageWidth) {
    // Reading only: nothing is set.
    auto& readOnly = const_cast<QTextDocument&>(document);
    HeightReading reading(readOnly, 0, false);
    return reading.frame(readOnly.rootFrame(), pageWidth > 0 ? pageWidth : kDefaultWidth);
}

bool HoldToHeightBudget(QTextDocument& document, double pageWidth, double budget) {
    const double width = pageWidth > 0 ? pageWidth : kDefaultWidth;
    if (EstimatedHeight(document, width) <= budget)
        return false;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    HeightReading reading(document, budget, true);
    reading.frame(document.rootFrame(), width);
    edit.endEditBlock();
    return reading.changed();
}

} // namespace platform::html
