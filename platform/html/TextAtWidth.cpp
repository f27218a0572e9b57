#include "platform/html/TextAtWidth.h"

#include <QFont>
#include <QRawFont>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <unordered_map>

namespace platform::html {

namespace {

// A letter as a font lays it out: its advance, and the line it makes.
struct Letter {
    float advance = -1; // -1: not read
    float ascent = 0, descent = 0, leading = 0;
};

// The line that holds letters of both a and b.
Letter taller(const Letter& a, const Letter& b) {
    return {0, std::max(a.ascent, b.ascent), std::max(a.descent, b.descent), std::max(a.leading, b.leading)};
}

// A font, as read for TextLines: its letters, those it has from its own metrics, the others (which
// another font stands in for) as Qt lays each out alone.
class FontReading {
public:
    explicit FontReading(const QFont& font) : font_(font) {
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            return;
        own = {0, float(raw.ascent()), float(raw.descent()), float(raw.leading())};
        for (char32_t c = 0; c < latin1_.size(); ++c) {
            if (!raw.supportsCharacter(c))
                continue;
            const QList<QPointF> advances =
                raw.advancesForGlyphIndexes(raw.glyphIndexesForString(QString::fromUcs4(&c, 1)));
            if (advances.size() == 1)
                latin1_[c] = {float(std::max(0.0, advances[0].x())), own.ascent, own.descent, own.leading};
            widest = std::max(widest, double(latin1_[c].advance));
        }
        usable = true;
    }

    // Letter c, from the font's own metrics when it has it and c is one of the first 256; its advance
    // is -1 when it cannot be read.
    const Letter& letter(char32_t c) {
        if (c < latin1_.size() && latin1_[c].advance >= 0)
            return latin1_[c];
        if (auto known = others_.find(c); known != others_.end())
            return known->second;
        if (others_.size() >= kMostOthers)
            return unread_;
        QTextLayout alone(QString::fromUcs4(&c, 1), font_);
        alone.beginLayout();
        QTextLine line = alone.createLine();
        line.setLeadingIncluded(true);
        alone.endLayout();
        const Letter read{float(line.naturalTextWidth()), float(line.ascent()), float(line.descent()),
                          float(line.leading())};
        widest = std::max(widest, double(read.advance));
        return others_.emplace(c, read).first->second;
    }

    bool usable = false;
    Letter own; // the line of the font's own letters
    double widest = 0;

private:
    static constexpr size_t kMostOthers = 8192;
    QFont font_;
    std::array<Letter, 256> latin1_{};
    std::unordered_map<char32_t, Letter> others_;
    Letter unread_;
};

// A frame that floats narrows the paragraphs beside it.
bool floats(const QTextFrame* frame) {
    const auto children = frame->childFrames();
    return std::any_of(children.begin(), children.end(), [](const QTextFrame* child) {
        return child->frameFormat().position() != QTextFrameFormat::InFlow || floats(child);
    });
}

// Reads TextLines of a document's top-level paragraphs, the fonts of their character formats each
// read once (past 64, left unread).
class Reader {
public:
    explicit Reader(const QTextDocument& document) {
        const QTextFrameFormat page = document.rootFrame()->frameFormat();
        marginsPx_ =
            std::max(0.0, page.leftMargin() + page.rightMargin() + 2 * (page.padding() + page.border()));
        tabPx_ = std::max(80.0, document.defaultTextOption().tabStopDistance());
        indentPx_ = document.indentWidth();
    }

    TextLines of(const QTextBlock& block);
    // A top-level table as TableLines; none when it cannot be read so.
    std::shared_ptr<const TableLines> of(const QTextTable& table, const QTextFrameFormat& page);

private:
    // The font of a fragment or a paragraph's own format.
    template <class Text> FontReading* reading(const Text& text) {
        const int index = text.charFormatIndex();
        if (auto known = formats_.find(index); known != formats_.end())
            return known->second;
        const QTextCharFormat format = text.charFormat();
        FontReading* font = nullptr;
        // Only letters as the font draws them: what moves or spaces them is left out.
        if (!format.isImageFormat() && format.verticalAlignment() == QTextCharFormat::AlignNormal &&
            !format.hasProperty(QTextFormat::FontLetterSpacing) &&
            !format.hasProperty(QTextFormat::FontWordSpacing) &&
            format.fontCapitalization() == QFont::MixedCase) {
            const QFont wanted = format.font();
            auto read = fonts_.find(wanted);
            if (read == fonts_.end() && fonts_.size() < 64)
                read = fonts_.emplace(wanted, std::make_unique<FontReading>(wanted)).first;
            if (read != fonts_.end() && read->second->usable)
                font = read->second.get();
        }
        return formats_.emplace(index, font).first->second;
    }

    struct Hash {
        size_t operator()(const QFont& font) const { return qHash(font); }
    };
    double tabPx_ = 0, marginsPx_ = 0, indentPx_ = 0;
    std::vector<float> advances_;           // of the paragraph's letters, each at its first unit
    std::vector<unsigned char> breaksRead_; // what the line breaker reads of a paragraph
    std::unordered_map<int, FontReading*> formats_;
    std::unordered_map<QFont, std::unique_ptr<FontReading>, Hash> fonts_;
};

TextLines Reader::of(const QTextBlock& block) {
    TextLines out;
    const QTextBlockFormat format = block.blockFormat();
    if (format.hasProperty(QTextFormat::TabPositions) ||
        format.lineHeightType() != QTextBlockFormat::SingleHeight)
        return out;
    out.unwrapped = format.nonBreakableLines();
    out.breaks = 1;
    Letter tallest;
    double widest = 0;
    // An empty paragraph, and an empty line between two line breaks, has the line of the
    // paragraph's own format's font.
    const QString whole = block.text();
    if (block.length() == 1 || whole.contains(QChar::LineSeparator)) {
        const FontReading* own = reading(block);
        if (!own)
            return out;
        tallest = own->own;
    }
    // The advances of a wrapped paragraph's letters, each at its first unit, for its runs.
    advances_.assign(size_t(whole.size()), 0);
    qsizetype start = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        FontReading* font = reading(fragment);
        if (!font)
            return out;
        tallest = taller(tallest, font->own);
        widest = std::max(widest, font->widest);
        const QStringView text = QStringView(whole).mid(start, fragment.length());
        for (qsizetype at = 0, next = 0; at < text.size(); at = next) {
            char32_t c = text[next++].unicode();
            if (QChar::isHighSurrogate(c) && next < text.size() && text[next].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), text[next++].unicode());
            if (c == QChar::LineSeparator) {
                ++out.breaks;
                continue;
            }
            const Letter& letter = font->letter(c);
            if (letter.advance < 0)
                return out;
            tallest = taller(tallest, letter);
            widest = std::max(widest, double(letter.advance));
            if (!out.unwrapped) {
                // As wide as it is, with room for kerning and for a bold the font engine makes.
                const double spared = (c == u'\t' ? tabPx_ : letter.advance) * 1.1 + 1;
                widest = std::max(widest, spared);
                out.advance += spared;
                advances_[size_t(start + at)] = float(spared);
            }
        }
        start += fragment.length();
    }
    out.known = true;
    out.line = std::ceil(tallest.ascent + tallest.descent + std::max(0.0f, tallest.leading)) + 1;
    out.around = std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin());
    if (out.unwrapped)
        return out;
    // The longest run the layout keeps whole, between two places its line breaker allows.
    breaksRead_.resize(std::max(breaksRead_.size(), size_t(whole.size()) + 1));
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, whole.data(), whole.size(), breaksRead_.data(),
                               qsizetype(breaksRead_.size()));
    for (qsizetype from = 0, to = breaks.toNextBoundary(); to > from; from = to, to = breaks.toNextBoundary())
        out.longestWord =
            std::max(out.longestWord, std::accumulate(advances_.begin() + from, advances_.begin() + to, 0.0));
    out.beside = std::max(0.0, format.leftMargin()) + std::max(0.0, format.rightMargin()) +
                 std::max(0, format.indent()) * indentPx_ + std::abs(format.textIndent());
    if (const QTextList* list = block.textList())
        out.beside += std::max(0, list->format().indent()) * indentPx_;
    out.widest = widest;
    out.narrower = marginsPx_ + out.beside + 2 * widest;
    return out;
}

std::shared_ptr<const TableLines> Reader::of(const QTextTable& table, const QTextFrameFormat& page) {
    const QTextTableFormat format = table.format();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    if (!format.hasProperty(kWidthsHoldFromProperty) || format.position() != QTextFrameFormat::InFlow ||
        constraints.size() < table.columns())
        return nullptr;
    auto lines = std::make_shared<TableLines>();
    lines->holdsFrom = format.doubleProperty(kWidthsHoldFromProperty);
    for (int c = 0; c < table.columns(); ++c) {
        const QTextLength& width = constraints[c];
        if (width.type() == QTextLength::VariableLength)
            return nullptr;
        const bool share = width.type() == QTextLength::PercentageLength;
        lines->columns.push_back({share, share ? width.rawValue() / 100 : width.rawValue(), 0});
    }
    const double spacing = std::max(0.0, format.cellSpacing());
    const double padding = std::max(0.0, format.cellPadding());
    const double border = std::max(0.0, format.border());
    lines->page = page;
    lines->format = format;
    lines->outside = AroundFrame(format) + spacing;
    lines->perRow = spacing + 2 * border;
    for (int r = 0; r < table.rows(); ++r) {
        lines->rows.push_back(lines->cells.size());
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!cell.isValid() || cell.rowSpan() != 1 || cell.columnSpan() != 1)
                return nullptr;
            const QTextTableCellFormat own = cell.format().toTableCellFormat();
            const bool ownPadding = own.hasProperty(QTextFormat::TableCellTopPadding);
            TableLines::Cell read{.column = c, .first = lines->paragraphs.size()};
            read.around = AroundCellText(own, padding);
            read.across = (ownPadding ? std::max(0.0, own.leftPadding()) + std::max(0.0, own.rightPadding())
                                      : 2 * padding) +
                          std::max(0.0, own.leftBorder()) + std::max(0.0, own.rightBorder()) + 2 * border + 1;
            for (auto it = cell.begin(); it != cell.end(); ++it) {
                if (it.currentFrame())
                    return nullptr;
                TextLines paragraph = of(it.currentBlock());
                if (!paragraph.known || paragraph.unwrapped)
                    return nullptr;
                double& need = lines->columns[size_t(c)].need;
                need = std::max(need, paragraph.longestWord + paragraph.beside + read.across);
                lines->paragraphs.push_back(paragraph);
            }
            read.count = lines->paragraphs.size() - read.first;
            lines->cells.push_back(read);
        }
    }
    lines->rows.push_back(lines->cells.size());
    return lines;
}

} // namespace

double AroundFrame(const QTextFrameFormat& format) {
    return std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin()) +
           2 * (std::max(0.0, format.padding()) + std::max(0.0, format.border()));
}

double AroundCellText(const QTextTableCellFormat& format, double tablePadding) {
    const double paddings = format.hasProperty(QTextFormat::TableCellTopPadding)
                                ? std::max(0.0, format.topPadding()) + std::max(0.0, format.bottomPadding())
                                : 2 * tablePadding;
    return paddings + std::max(0.0, format.topBorder()) + std::max(0.0, format.bottomBorder());
}

double AroundCells(const QTextTableFormat& format, int columns) {
    const qreal border = format.border();
    if (!format.borderCollapse())
        return columns * 2 * border + (columns + 1) * format.cellSpacing();
    // The outer edges of the outer cells stand half within the table.
    return border < 1 ? 0 : 2 * (border > 1 ? std::round(border / 2) : 1);
}

double ColumnsWidth(const QTextFrameFormat& frame, const QTextTableFormat& format, int columns,
                    double pageWidth) {
    const double available =
        pageWidth - frame.leftMargin() - frame.rightMargin() - 2 * (frame.border() + frame.padding());
    return format.width().value(available) - 2 * (format.border() + format.padding()) - format.leftMargin() -
           format.rightMargin() - AroundCells(format, columns);
}

double TableLines::most(double width) const {
    if (width < holdsFrom || width <= 0)
        return HUGE_VAL;
    const double shared = ColumnsWidth(page, format, int(columns.size()), width);
    // The layout gives each column its share, or more to a column its widest word needs, taken from
    // the shares after it while what is left lasts.
    double taken = 0;
    bool shares = false;
    for (const Column& column : columns) {
        taken += std::max(column.share ? column.width * shared : column.width, column.need);
        shares = shares || column.share;
    }
    if (shares && taken > shared)
        return HUGE_VAL;
    double height = outside;
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        double tallest = 0;
        for (size_t i = rows[r]; i < rows[r + 1]; ++i) {
            const Cell& cell = cells[i];
            const Column& column = columns[size_t(cell.column)];
            const double room = (column.share ? column.width * shared : column.width) - cell.across;
            double cellHeight = cell.around;
            for (size_t p = cell.first; p < cell.first + cell.count; ++p)
                cellHeight += paragraphs[p].mostInCell(room);
            tallest = std::max(tallest, cellHeight);
        }
        height += perRow + tallest;
    }
    return height;
}

double TextLines::mostInCell(double width) const {
    if (unwrapped || advance <= width - beside)
        return around + breaks * line;
    // Each line but the last of a run between line breaks ends where the next word did not fit, or,
    // when a word is broken, within a letter of the end: two lines hold more than the room less a
    // letter.
    const double room = width - beside - widest;
    if (room < 1)
        return HUGE_VAL;
    return around + (breaks + 2 * std::floor(advance / room)) * line;
}

double TextLines::most(double width) const {
    if (table)
        return table->most(width);
    if (unwrapped)
        return around + breaks * line;
    const double room = width - narrower;
    if (room < 16)
        return HUGE_VAL;
    const double full =
        longestWord < room / 2 ? std::floor(advance / (room - longestWord)) : 2 * std::floor(advance / room);
    return around + (breaks + full) * line;
}

std::vector<TextLines> ReadTopLevelLines(const QTextDocument& document) {
    const QTextFrame* root = document.rootFrame();
    if (floats(root) ||
        (document.defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators))
        return {};
    Reader reader(document);
    const QTextFrameFormat page = root->frameFormat();
    std::vector<TextLines> lines;
    lines.reserve(size_t(document.blockCount())); // at least as many as the items of the top level
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* frame = it.currentFrame()) {
            const auto* table = qobject_cast<const QTextTable*>(frame);
            TextLines read;
            read.table = table ? reader.of(*table, page) : nullptr;
            read.known = read.table != nullptr;
            lines.push_back(std::move(read));
        } else {
            lines.push_back(reader.of(it.currentBlock()));
        }
    }
    return lines;
}

} // namespace platform::html
