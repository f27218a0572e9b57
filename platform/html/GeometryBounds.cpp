#include "platform/html/GeometryBounds.h"

#include "platform/html/HtmlPieces.h"

#include <cmath>
#include <utility>

namespace platform::html {

namespace {

// The greatest value of a length in a unit (as pixels), as a percentage, or as a bare number.
struct Limit {
    double px;
    double percent;
    double bare;
    double leastPx = 0;   // a length in pixels or points Qt reads, above 0, is at least this
    QStringView negative; // written for a negative length, which browsers ignore; none: it is kept
};

constexpr Limit kSpacing{kMaxSpacingPx, 100, kMaxSpacingPx, 0, u"0"};
constexpr Limit kLetterSpacing{kMaxSpacingPx, 100, kMaxSpacingPx};
constexpr Limit kMargin{kMaxMarginPx, 100, kMaxMarginPx};
constexpr Limit kSize{kMaxSizePx, 100, kMaxSizePx};
// A bare number in the font shorthand is a weight.
constexpr Limit kFont{kMaxFontPx, 1000, 1000, kLeastFontPx};
// A negative one, which browsers leave, stacks lines upwards.
constexpr Limit kLineHeight{kMaxLineHeightPx, 1000, 10, 0, u"normal"};
constexpr Limit kSteps{kMaxIndentSteps, kMaxIndentSteps, kMaxIndentSteps};

// The limit of the lengths of a kept style property (GeometryBounds.h); nullptr for none.
const Limit* limitOf(QStringView name) {
    if (name.startsWith(u"border") || name.startsWith(u"padding") || name == u"outline")
        return &kSpacing;
    if (name.endsWith(u"-spacing"))
        return &kLetterSpacing;
    if (name.startsWith(u"margin") || name == u"text-indent")
        return &kMargin;
    if (name == u"line-height")
        return &kLineHeight;
    if (name.endsWith(u"width") || name.endsWith(u"height"))
        return &kSize;
    if (name == u"font" || name == u"font-size")
        return &kFont;
    return name.endsWith(u"-indent") ? &kSteps : nullptr;
}

struct Edit {
    qsizetype from, to;
    QString text;
};

QString applyEdits(QStringView text, const std::vector<Edit>& edits) {
    EditedText out(text);
    for (const Edit& e : edits)
        out.replace(e.from, e.to, e.text);
    return std::move(out).result();
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isIdentChar(QChar c) {
    return IsAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

// Pixels per unit of a length; a unit the viewer does not know counts as pixels.
double pixelsPer(QStringView unit, double emPx = 16) {
    const struct {
        QStringView name;
        double pixels;
    } units[] = {{u"em", emPx},      {u"ex", emPx / 2},  {u"pt", 4.0 / 3},   {u"pc", 16},  {u"in", 96},
                 {u"cm", 96 / 2.54}, {u"mm", 96 / 25.4}, {u"q", 96 / 101.6}, {u"rem", 16}, {u"ch", 8}};
    for (const auto& u : units)
        if (unit.compare(u.name, Qt::CaseInsensitive) == 0)
            return u.pixels;
    return 1;
}

// The end of a number written at i (sign, digits, fraction, with exponent an exponent); i: none.
qsizetype numberEnd(QStringView s, qsizetype i, bool exponent) {
    const qsizetype n = s.size();
    const auto signEnd = [&](qsizetype k) { return k < n && (s[k] == u'-' || s[k] == u'+') ? k + 1 : k; };
    const qsizetype digitsFrom = signEnd(i);
    qsizetype j = RunEnd(s, digitsFrom, isDigit);
    if (j + 1 < n && s[j] == u'.' && isDigit(s[j + 1]))
        j = RunEnd(s, j + 1, isDigit);
    if (j == digitsFrom) // no digits
        return i;
    if (exponent && j + 1 < n && (s[j] == u'e' || s[j] == u'E')) {
        const qsizetype k = signEnd(j + 1);
        if (k < n && isDigit(s[k]))
            j = RunEnd(s, k, isDigit);
    }
    return j;
}

QString boundText(bool negative, double bound, QStringView unit) {
    return (negative ? QStringLiteral("-") : QString()) + QString::number(qint64(bound)) + unit.toString();
}

// Writes the length at from as its bound when beyond it, in pixels or bare (as attributes give
// lengths); returns where the length ends.
qsizetype boundLength(QStringView s, qsizetype from, const Limit& bound, bool bare, std::vector<Edit>& edits,
                      double emPx = 16) {
    const qsizetype n = s.size();
    const qsizetype end = numberEnd(s, from, true);
    const qsizetype unitEnd = end < n && s[end] == u'%' ? end + 1 : RunEnd(s, end, IsAsciiLetter);
    const QStringView unit = s.sliced(end, unitEnd - end);
    const bool inUnit = !unit.isEmpty() && unit != u"%"; // beyond its bound, written in pixels
    bool ok = false;
    const double value = s.sliced(from, end - from).toDouble(&ok);
    const double limit = inUnit           ? bound.px / pixelsPer(unit, emPx)
                         : unit.isEmpty() ? bound.bare
                                          : bound.percent;
    // A negative padding, border or spacing, which browsers ignore, would lay rows over each other:
    // the layout would go up the page as it goes on, and never stop.
    const bool negative = !bound.negative.isEmpty() && s[from] == u'-' && !(ok && value == 0);
    // A number too large for a double is beyond every bound.
    if (negative || !ok || !(std::abs(value) <= limit)) {
        // A number written on past its unit ("1e912.0pt") is replaced whole.
        qsizetype to = unitEnd;
        if (to < n && (s[to] == u'.' || isDigit(s[to])))
            to = RunEnd(s, to,
                        [](QChar c) { return isDigit(c) || IsAsciiLetter(c) || c == u'.' || c == u'%'; });
        const QString bounded = inUnit ? boundText(s[from] == u'-', bound.px, bare ? u"" : u"px")
                                       : boundText(s[from] == u'-', limit, unit);
        edits.push_back({from, to, negative ? bound.negative.toString() : bounded});
        return to;
    }
    // Qt reads a font's size in points, or in whole pixels (any other it leaves).
    const bool read =
        unit.compare(u"pt", Qt::CaseInsensitive) == 0 ||
        (unit.compare(u"px", Qt::CaseInsensitive) == 0 &&
         std::all_of(s.begin() + from, s.begin() + end, [](QChar c) { return isDigit(c) || c == u'+'; }));
    if (read && value > 0 && value * pixelsPer(unit, emPx) < bound.leastPx)
        edits.push_back({from, unitEnd, boundText(false, bound.leastPx, u"px")});
    return unitEnd;
}

// The pixels of an em in the declarations of block (the viewer reads em with their font size, the
// last declaration of it as the viewer takes it); the largest when it cannot be read here.
double emPixelsOf(QStringView block) {
    block = block.sliced(block.indexOf(u'{') + 1);
    qsizetype size = -1;    // where the value of the last font-size stands
    bool shorthand = false; // a font shorthand sets the size after it
    for (qsizetype from = 0; from < block.size();) {
        qsizetype end = block.indexOf(u';', from);
        end = end < 0 ? block.size() : end;
        const QStringView declaration = block.sliced(from, end - from);
        const qsizetype colon = declaration.indexOf(u':');
        const QStringView name = declaration.left(std::max<qsizetype>(0, colon)).trimmed();
        if (name.compare(u"font-size", Qt::CaseInsensitive) == 0) {
            size = from + colon + 1;
            shorthand = false;
        } else if (name.compare(u"font", Qt::CaseInsensitive) == 0) {
            shorthand = true;
        }
        from = end + 1;
    }
    if (size < 0 || shorthand)
        return block.contains(u"font", Qt::CaseInsensitive) ? kMaxFontPx : 16;
    const qsizetype i = RunEnd(block, size, [](QChar c) { return c.isSpace(); });
    const qsizetype end = numberEnd(block, i, false);
    const qsizetype unitEnd = RunEnd(block, end, [](QChar c) { return IsAsciiLetter(c) || c == u'%'; });
    bool ok = false;
    const double value = block.sliced(i, end - i).toDouble(&ok);
    const QStringView unit = block.sliced(end, unitEnd - end);
    if (!ok || unit.isEmpty())
        return kMaxFontPx;
    const double px = unit == u"%" ? value * 16 / 100 : value * pixelsPer(unit);
    return std::clamp(px, 1.0, kMaxFontPx);
}

void editSpan(const Span& span, int value, std::vector<Edit>& edits) {
    if (span.written() && (value != span.span || span.changed))
        edits.push_back({span.from, span.to, u'"' + QString::number(value) + u'"'});
}

// The cells of a table, for the bound of its spans. The viewer keeps a cell for each row and column:
// a wide colspan widens every row, and rowspans push the cells below to the right. A table may have
// four times the cells written, and some more when short; past that each rowspan ends at the
// table's end, and if still too many, rowspans are dropped and colspans share the columns.
class TableCells {
public:
    void row() { inRow_ = false; }
    void cell(const TableTag& tag) {
        if (!std::exchange(inRow_, true)) {
            ++row_;
            cellsInRow_ = 0;
            if (!spanned_) // the rows before the first span change nothing
                entries_.clear();
        }
        ++cells_;
        mostInRow_ = std::max(mostInRow_, ++cellsInRow_);
        // The cells without spans are kept as runs.
        if (tag.columns.written() || tag.rows.written()) {
            spanned_ = true;
            entries_.push_back({row_, 0, &tag});
        } else if (!entries_.empty() && entries_.back().row == row_ && entries_.back().plain > 0) {
            ++entries_.back().plain;
        } else {
            entries_.push_back({row_, 1, nullptr});
        }
    }
    void end(std::vector<Edit>& edits) {
        if (!spanned_)
            return;
        const qsizetype columns = std::max<qsizetype>(mostInRow_, (4 * cells_ + 1000) / row_);
        const bool tooWide = widerThan(columns);
        qsizetype row = -1, used = 0;
        for (const Entry& e : entries_) {
            if (std::exchange(row, e.row) != e.row)
                used = 0;
            if (e.plain > 0) {
                used += e.plain;
                continue;
            }
            const int colspan = tooWide ? int(std::clamp<qsizetype>(columns - used, 1, e.cell->columns.span))
                                        : e.cell->columns.span;
            used += colspan;
            editSpan(e.cell->columns, colspan, edits);
            editSpan(e.cell->rows,
                     tooWide ? 1 : int(std::min<qsizetype>(e.cell->rows.span, row_ - e.row + 1)), edits);
        }
    }

private:
    // A cell with spans, or a run of cells without.
    struct Entry {
        qsizetype row;        // from 1
        qsizetype plain;      // the cells of a run; 0 for a cell with spans
        const TableTag* cell; // the cell's spans: where written, and as read
    };

    // Whether the cells, placed as the viewer places them, make more than columns.
    bool widerThan(qsizetype columns) const {
        std::vector<qsizetype> busyTo; // of each column: the last row a cell above spans
        qsizetype row = -1, column = 0;
        for (const Entry& e : entries_) {
            if (std::exchange(row, e.row) != e.row)
                column = 0;
            for (qsizetype i = 0, n = std::max<qsizetype>(e.plain, 1); i < n; ++i) {
                while (column < qsizetype(busyTo.size()) && busyTo[column] >= row)
                    ++column;
                const qsizetype end = column + (e.plain > 0 ? 1 : e.cell->columns.span);
                if (end > columns)
                    return true;
                busyTo.resize(std::max(busyTo.size(), size_t(end)));
                for (; column < end; ++column)
                    busyTo[column] = row + (e.plain > 0 ? 1 : e.cell->rows.span) - 1;
            }
        }
        return false;
    }

    qsizetype row_ = 0; // rows with a cell
    qsizetype cells_ = 0;
    qsizetype cellsInRow_ = 0;
    qsizetype mostInRow_ = 1;
    bool inRow_ = false;
    bool spanned_ = false; // a cell has a span
    std::vector<Entry> entries_;
};

} // namespace

QString BoundedStyle(QStringView css) {
    std::vector<Edit> edits;
    const Limit* bound = nullptr; // of the value being read
    const double emPx = emPixelsOf(css.left(css.indexOf(u'}')));
    const qsizetype n = css.size();
    for (qsizetype i = 0, name = 0; i < n;) {
        const QChar c = css[i];
        if (i == name) { // a property's name, up to its ":"
            const qsizetype colon = css.indexOf(u':', i);
            bound = limitOf(css.sliced(i, colon - i));
            i = colon + 1;
        } else if (c == u'\'') { // a string
            const qsizetype end = css.indexOf(c, i + 1);
            i = end < 0 ? n : end + 1;
        } else if (c == u';') {
            i = name = i + 2;
        } else if ((isDigit(c) || c == u'.' || c == u'-' || c == u'+') && numberEnd(css, i, false) > i) {
            i = bound ? boundLength(css, i, *bound, false, edits, emPx) : numberEnd(css, i, true);
            // What follows the number (its unit) belongs to it.
            i = RunEnd(css, i, [](QChar ch) { return isIdentChar(ch) || ch == u'%'; });
        } else if (c == u'#' || isIdentChar(c)) { // a word or a colour
            i = RunEnd(css, i + 1, isIdentChar);
        } else {
            ++i;
        }
    }
    return applyEdits(css, edits);
}

std::optional<QString> BoundedAttribute(QStringView tag, QStringView name, QStringView value) {
    if (value.isEmpty() || (name == u"size" && tag != u"font"))
        return std::nullopt;
    if (name == u"colspan" || name == u"rowspan" || name == u"size") {
        // A whole number, as the viewer reads it; anything else it ignores.
        if (numberEnd(value, 0, false) != value.size() || value.contains(u'.'))
            return std::nullopt;
        const double n = value.toDouble();
        if (name == u"size")
            return std::abs(n) <= 7 ? std::nullopt : std::optional(boundText(n < 0, 7, u""));
        const int most = name == u"colspan" ? kMaxColSpan : kMaxRowSpan;
        return n >= 1 && n <= most ? std::nullopt : std::optional(QString::number(n < 1 ? 1 : most));
    }
    std::vector<Edit> edits;
    if (numberEnd(value, 0, true) > 0)
        boundLength(value, 0, name == u"width" || name == u"height" ? kSize : kSpacing, true, edits);
    return edits.empty() ? std::nullopt : std::optional(edits.front().text);
}

QString BoundedSpans(QString page, const std::vector<TableTag>& tags) {
    std::vector<Edit> edits;
    std::vector<TableCells> tables; // the tables open, the innermost last
    for (const TableTag& tag : tags) {
        if (tag.kind == TableTag::Table) {
            tables.emplace_back();
        } else if (tag.kind == TableTag::TableEnd && !tables.empty()) {
            tables.back().end(edits);
            tables.pop_back();
        } else if (tag.kind == TableTag::Row && !tables.empty()) {
            tables.back().row();
        } else if (tag.kind == TableTag::Cell && !tables.empty()) {
            tables.back().cell(tag);
        } else if (tag.kind == TableTag::Cell) {
            editSpan(tag.columns, tag.columns.span, edits);
            editSpan(tag.rows, tag.rows.span, edits);
        }
    }
    for (auto table = tables.rbegin(); table != tables.rend(); ++table)
        table->end(edits);
    if (edits.empty())
        return page;
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });
    return applyEdits(page, edits);
}

} // namespace platform::html
