#include "platform/html/GeometryBounds.h"

#include "platform/html/HtmlPieces.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace platform::html {

namespace {

// The greatest value of a length by how it is written: in a length unit (as pixels), as a
// percentage, or as a bare number.
struct Limit {
    double px;
    double percent;
    double bare;
};

constexpr Limit kSpacing{kMaxSpacingPx, 100, kMaxSpacingPx};
constexpr Limit kSize{kMaxSizePx, 100, kMaxSizePx};
// Those of each bound of a style property (LengthBound), in its order; a bare number in the
// font shorthand is a weight.
constexpr Limit kLimits[] = {{},
                             kSpacing,
                             {kMaxMarginPx, 100, kMaxMarginPx},
                             kSize,
                             {kMaxFontPx, 1000, 1000},
                             {kMaxLineHeightPx, 1000, 10},
                             {kMaxIndentSteps, kMaxIndentSteps, kMaxIndentSteps}};
static_assert(std::size(kLimits) == size_t(LengthBound::Steps) + 1, "a limit for each bound");

// A piece of the text to write otherwise.
struct Edit {
    qsizetype from;
    qsizetype to;
    QString text;
};

QString applyEdits(QStringView text, const std::vector<Edit>& edits) {
    qsizetype size = text.size();
    for (const Edit& e : edits)
        size += e.text.size() - (e.to - e.from);
    QString out;
    out.reserve(size);
    qsizetype at = 0;
    for (const Edit& e : edits) {
        out += text.sliced(at, e.from - at);
        out += e.text;
        at = e.to;
    }
    out += text.sliced(at);
    return out;
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isIdentChar(QChar c) {
    return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

// The limit of a style property's lengths; nullptr for a property left as written.
const Limit* limitOfProperty(QStringView name) {
    const StyleProperty* kept = KeptStyleProperty(name);
    return kept && kept->bound != LengthBound::None ? &kLimits[size_t(kept->bound)] : nullptr;
}

// Pixels per unit of a length, with an em of emPx pixels; a unit the viewer does not know counts
// as pixels.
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

// The end of a number written at i (a sign, digits, a fraction and, with exponent, an exponent);
// i when none starts there.
qsizetype numberEnd(QStringView s, qsizetype i, bool exponent) {
    const qsizetype n = s.size();
    qsizetype j = i;
    if (j < n && (s[j] == u'-' || s[j] == u'+'))
        ++j;
    const qsizetype digitsFrom = j;
    while (j < n && isDigit(s[j]))
        ++j;
    bool digits = j > digitsFrom;
    if (j + 1 < n && s[j] == u'.' && isDigit(s[j + 1])) {
        j += 2;
        while (j < n && isDigit(s[j]))
            ++j;
        digits = true;
    }
    if (!digits)
        return i;
    if (exponent && j < n && (s[j] == u'e' || s[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (s[k] == u'-' || s[k] == u'+'))
            ++k;
        if (k < n && isDigit(s[k])) {
            while (k < n && isDigit(s[k]))
                ++k;
            j = k;
        }
    }
    return j;
}

// The text of a bound: the sign of the value it replaces, the bound and its unit.
QString boundText(bool negative, double bound, QStringView unit) {
    return (negative ? QStringLiteral("-") : QString()) + QString::number(qint64(bound)) + unit.toString();
}

// Writes the length that starts at from (a number and its unit) as its bound when beyond it: in
// pixels, or as a bare number when bare is set (as attributes give lengths). Returns where the
// length ends.
qsizetype boundLength(QStringView s, qsizetype from, const Limit& bound, bool bare, std::vector<Edit>& edits,
                      double emPx = 16) {
    const qsizetype n = s.size();
    const qsizetype end = numberEnd(s, from, true);
    qsizetype unitEnd = end;
    if (unitEnd < n && s[unitEnd] == u'%')
        ++unitEnd;
    else
        while (unitEnd < n && isAsciiLetter(s[unitEnd]))
            ++unitEnd;
    const QStringView unit = s.sliced(end, unitEnd - end);
    bool ok = false;
    const double value = s.sliced(from, end - from).toDouble(&ok);
    double limit = bound.bare;
    QStringView boundUnit;
    if (unit == u"%") {
        limit = bound.percent;
        boundUnit = u"%";
    } else if (!unit.isEmpty()) {
        limit = bound.px / pixelsPer(unit, emPx);
        boundUnit = unit;
    }
    // A number too large for a double is beyond every bound.
    if (!ok || !(std::abs(value) <= limit)) {
        if (!unit.isEmpty() && unit != u"%") {
            limit = bound.px;
            boundUnit = bare ? u"" : u"px";
        }
        // A number written on past its unit ("1e912.0pt") is replaced whole: what is left of it
        // would read as another number.
        qsizetype to = unitEnd;
        if (to < n && (s[to] == u'.' || isDigit(s[to])))
            while (to < n && (isDigit(s[to]) || isAsciiLetter(s[to]) || s[to] == u'.' || s[to] == u'%'))
                ++to;
        edits.push_back({from, to, boundText(s[from] == u'-', limit, boundUnit)});
        return to;
    }
    return unitEnd;
}

// The pixels of an em in the declarations of block: the viewer reads em and ex with the font size
// the same declarations give. A size it cannot read here counts as the largest a font may have.
double emPixelsOf(QStringView block) {
    const qsizetype size = block.indexOf(u"font-size", 0, Qt::CaseInsensitive);
    if (size < 0)
        return block.contains(u"font", Qt::CaseInsensitive) ? kMaxFontPx : 16;
    qsizetype i = size + 9;
    while (i < block.size() && (block[i].isSpace() || block[i] == u':'))
        ++i;
    const qsizetype end = numberEnd(block, i, false);
    qsizetype unitEnd = end;
    while (unitEnd < block.size() && (isAsciiLetter(block[unitEnd]) || block[unitEnd] == u'%'))
        ++unitEnd;
    bool ok = false;
    const double value = block.sliced(i, end - i).toDouble(&ok);
    const QStringView unit = block.sliced(end, unitEnd - end);
    if (!ok || unit.isEmpty())
        return kMaxFontPx;
    const double px = unit == u"%" ? value * 16 / 100 : value * pixelsPer(unit);
    return std::clamp(px, 1.0, kMaxFontPx);
}

void boundStyle(QStringView css, std::vector<Edit>& edits) {
    const qsizetype n = css.size();
    bool inValue = false;
    const Limit* bound = nullptr; // of the value being read
    // The em of the declarations being read: those up to the next brace.
    const auto emAt = [css](qsizetype from) {
        const qsizetype close = css.indexOf(u'}', from);
        return emPixelsOf(css.sliced(from, (close < 0 ? css.size() : close) - from));
    };
    double emPx = emAt(0);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = css[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = css.indexOf(c, i + 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u';' || c == u'{' || c == u'}') {
            inValue = false;
            if (c == u'{')
                emPx = emAt(i + 1);
            ++i;
            continue;
        }
        const bool number =
            (isDigit(c) || c == u'.' || c == u'-' || c == u'+') && numberEnd(css, i, false) > i;
        if (number) {
            i = inValue && bound ? boundLength(css, i, *bound, false, edits, emPx) : numberEnd(css, i, true);
            // What follows the number (its unit) belongs to it.
            while (i < n && (isIdentChar(css[i]) || css[i] == u'%'))
                ++i;
            continue;
        }
        if (c == u'#') {
            // A colour or an id.
            ++i;
            while (i < n && isIdentChar(css[i]))
                ++i;
            continue;
        }
        if (isIdentChar(c)) {
            const qsizetype from = i;
            while (i < n && isIdentChar(css[i]))
                ++i;
            if (inValue)
                continue;
            qsizetype j = i;
            while (j < n && css[j].isSpace())
                ++j;
            if (j < n && css[j] == u':') {
                inValue = true;
                bound = limitOfProperty(css.sliced(from, i - from));
                i = j + 1;
            }
            continue;
        }
        ++i;
    }
}

// A value written in double quotes, as the viewer reads it back.
QString quoted(QStringView value) {
    QString text = value.toString();
    text.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;"));
    return u'"' + text + u'"';
}

enum class Attribute { Other, Spacing, Size, ColSpan, RowSpan, FontSize, Style };

Attribute attributeKind(QStringView tag, QStringView name) {
    static constexpr struct {
        QStringView name;
        Attribute kind;
    } kinds[] = {{u"border", Attribute::Spacing},      {u"cellpadding", Attribute::Spacing},
                 {u"cellspacing", Attribute::Spacing}, {u"colspan", Attribute::ColSpan},
                 {u"height", Attribute::Size},         {u"hspace", Attribute::Spacing},
                 {u"rowspan", Attribute::RowSpan},     {u"size", Attribute::FontSize},
                 {u"style", Attribute::Style},         {u"vspace", Attribute::Spacing},
                 {u"width", Attribute::Size}};
    for (const auto& k : kinds)
        if (name == k.name)
            return k.kind == Attribute::FontSize && tag != u"font" ? Attribute::Other : k.kind;
    return Attribute::Other;
}

// The value within its bound, or nothing when it is within it already.
std::optional<QString> boundedValue(Attribute kind, QStringView value) {
    std::vector<Edit> edits;
    if (kind == Attribute::Style) {
        boundStyle(value, edits);
        return edits.empty() ? std::nullopt : std::optional(applyEdits(value, edits));
    }
    const QStringView v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    if (kind == Attribute::ColSpan || kind == Attribute::RowSpan || kind == Attribute::FontSize) {
        // Read as a whole number, as the viewer reads it; anything else it ignores.
        const qsizetype end = numberEnd(v, 0, false);
        if (end != v.size() || v.contains(u'.'))
            return std::nullopt;
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (kind == Attribute::FontSize)
            return std::abs(n) <= 7 ? std::nullopt : std::optional(boundText(n < 0, 7, u""));
        const int most = kind == Attribute::ColSpan ? kMaxColSpan : kMaxRowSpan;
        if (n < 1)
            return QStringLiteral("1");
        return n <= most ? std::nullopt : std::optional(QString::number(most));
    }
    if (numberEnd(v, 0, true) == 0)
        return std::nullopt;
    boundLength(v, 0, kind == Attribute::Spacing ? kSpacing : kSize, true, edits);
    if (edits.empty())
        return std::nullopt;
    return edits.front().text;
}

// Where the value of an attribute is written (its quotes included).
struct Place {
    qsizetype from;
    qsizetype to;
};

// The colspan or rowspan of a cell as written, and read within its bound.
struct Span {
    std::optional<Place> place;
    int span = 1;
    bool changed = false; // the value read differs from the value written

    void edit(int value, std::vector<Edit>& edits) const {
        if (place && (value != span || changed))
            edits.push_back({place->from, place->to, quoted(QString::number(value))});
    }
};

struct Spans {
    Span columns;
    Span rows;
};

// Bounds the attributes of the start tag html[from, to) named tag but its colspan and rowspan,
// which are returned.
Spans boundTag(QStringView html, qsizetype from, qsizetype to, QStringView tag, std::vector<Edit>& edits) {
    Spans spans;
    TagAttributes attributes(html.sliced(from, to - from));
    for (TagAttribute a; attributes.next(a);) {
        if (!a.hasValue)
            continue;
        const Attribute kind = attributeKind(tag, a.name);
        if (kind == Attribute::Other)
            continue;
        const std::optional<QString> bounded = boundedValue(kind, a.value);
        const Place place{from + a.valueStart, from + a.end};
        if (kind == Attribute::ColSpan || kind == Attribute::RowSpan) {
            Span& span = kind == Attribute::ColSpan ? spans.columns : spans.rows;
            span.changed = bounded.has_value();
            span.span = bounded ? bounded->toInt() : CellSpan(a.value);
            span.place = place;
        } else if (bounded) {
            edits.push_back({place.from, place.to, quoted(*bounded)});
        }
    }
    return spans;
}

// The cells of a table, read as its text goes by, for the bound of its spans. The viewer keeps a
// cell for each row and column of a table, written or not: a colspan past the table's columns
// makes it that much wider in every row (one cell spanning 1000 columns over 5000 rows costs
// five million cells), and a cell spanning rows pushes the cells of the rows below it to the
// right (a cell of a long rowspan in each of a few hundred rows makes as many columns). A table
// may have four times as many cells as it has written, and some more when it is short: the
// spans of one that would have more are read as a browser reads them, each rowspan to the
// table's end at most, and when that is still too many, without its rowspans, and with the
// columns its colspans add shared among its rows.
class TableCells {
public:
    void row() { inRow_ = false; }
    void cell(Spans spans) {
        if (!inRow_) {
            inRow_ = true;
            ++row_;
            cellsInRow_ = 0;
        }
        ++cells_;
        mostInRow_ = std::max(mostInRow_, ++cellsInRow_);
        const bool spanned = spans.columns.place || spans.rows.place;
        // The rows above the first span make no more columns than their cells: only the cells from
        // there on are kept, those without spans as runs.
        if (!spanned && entries_.empty())
            return;
        if (!spanned) {
            if (entries_.back().row == row_ && entries_.back().plain > 0)
                ++entries_.back().plain;
            else
                entries_.push_back({row_, 1, 1, 1, -1});
            return;
        }
        if (entries_.empty() && cellsInRow_ > 1)
            entries_.push_back({row_, cellsInRow_ - 1, 1, 1, -1});
        entries_.push_back({row_, 0, spans.columns.span, spans.rows.span, qsizetype(written_.size())});
        written_.push_back(std::move(spans));
    }
    // The edits of the table's spans, once its end is read.
    void end(std::vector<Edit>& edits) {
        if (entries_.empty())
            return;
        const qsizetype rows = std::max<qsizetype>(row_, 1);
        const qsizetype columns = std::max<qsizetype>(mostInRow_, (4 * cells_ + 1000) / rows);
        for (Entry& e : entries_)
            e.rowspan = int(std::min<qsizetype>(e.rowspan, row_ - e.row + 1));
        const bool tooWide = widerThan(columns);
        qsizetype row = -1, used = 0;
        for (const Entry& e : entries_) {
            if (e.row != row) {
                row = e.row;
                used = 0;
            }
            if (e.plain > 0) {
                used += e.plain;
                continue;
            }
            const int colspan =
                tooWide ? int(std::max<qsizetype>(1, std::min<qsizetype>(e.colspan, columns - used)))
                        : e.colspan;
            used += colspan;
            const Spans& spans = written_[e.written];
            spans.columns.edit(colspan, edits);
            spans.rows.edit(tooWide ? 1 : e.rowspan, edits);
        }
    }

private:
    // A cell with spans, or a run of cells without.
    struct Entry {
        qsizetype row;   // from 1
        qsizetype plain; // the cells of a run; 0 for a cell with spans
        int colspan;
        int rowspan;
        qsizetype written; // the cell's spans as written, in written_
    };

    // Whether the cells, placed as the viewer places them, make more than columns columns.
    bool widerThan(qsizetype columns) const {
        std::vector<qsizetype> busyTo; // of each column: the last row a cell above spans
        qsizetype row = -1, column = 0;
        for (const Entry& e : entries_) {
            if (e.row != row) {
                row = e.row;
                column = 0;
            }
            for (qsizetype i = 0, n = std::max<qsizetype>(e.plain, 1); i < n; ++i) {
                while (column < qsizetype(busyTo.size()) && busyTo[column] >= row)
                    ++column;
                const qsizetype end = column + (e.plain > 0 ? 1 : e.colspan);
                if (end > columns)
                    return true;
                if (qsizetype(busyTo.size()) < end)
                    busyTo.resize(end, 0);
                for (; column < end; ++column)
                    busyTo[column] = row + (e.plain > 0 ? 1 : e.rowspan) - 1;
            }
        }
        return false;
    }

    qsizetype row_ = 0; // rows with a cell
    qsizetype cells_ = 0;
    qsizetype cellsInRow_ = 0;
    qsizetype mostInRow_ = 1;
    bool inRow_ = false;
    std::vector<Entry> entries_;
    std::vector<Spans> written_;
};

} // namespace

const StyleProperty* KeptStyleProperty(QStringView name) {
    const std::u16string_view wanted(name.utf16(), size_t(name.size()));
    const auto* row =
        std::lower_bound(std::begin(kKeptStyleProperties), std::end(kKeptStyleProperties), wanted,
                         [](const StyleProperty& p, std::u16string_view n) { return p.name < n; });
    return row != std::end(kKeptStyleProperties) && row->name == wanted ? row : nullptr;
}

std::optional<QString> BoundedGeometry(QStringView html) {
    std::vector<Edit> edits;
    std::vector<TableCells> tables; // the tables open, the innermost last
    Pieces pieces(html);
    bool inStyle = false;
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind == Piece::Kind::Skipped) {
            if (inStyle) {
                // The text of a style element.
                std::vector<Edit> style;
                boundStyle(html.sliced(pieces.start(), pieces.position() - pieces.start()), style);
                for (Edit& e : style)
                    edits.push_back({e.from + pieces.start(), e.to + pieces.start(), std::move(e.text)});
            }
            continue;
        }
        if (p.kind != Piece::Kind::Tag)
            continue;
        if (p.closing) {
            if (p.name == u"table" && !tables.empty()) {
                tables.back().end(edits);
                tables.pop_back();
            }
            continue;
        }
        inStyle = p.name == u"style";
        Spans spans = boundTag(html, pieces.start(), pieces.position(), p.name, edits);
        if (p.name == u"table") {
            tables.emplace_back();
        } else if (tables.empty()) {
            spans.columns.edit(spans.columns.span, edits);
            spans.rows.edit(spans.rows.span, edits);
        } else if (p.name == u"tr") {
            tables.back().row();
        } else if (p.name == u"td" || p.name == u"th") {
            tables.back().cell(std::move(spans));
        }
    }
    for (auto table = tables.rbegin(); table != tables.rend(); ++table)
        table->end(edits);
    if (edits.empty())
        return std::nullopt;
    // The spans of a table come at its end.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });
    return applyEdits(html, edits);
}

} // namespace platform::html
