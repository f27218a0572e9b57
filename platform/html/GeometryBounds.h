#pragma once
// Bounds on a page's lengths and counts, which no real page comes near, applied as CanonicalPage
// writes the page. The layout computes in fixed point: a spacing of some 3·10⁷ pixels overflows it
// and it never ends; a colspan of 100,000 makes that many columns in every row. A length or count
// beyond its bound is written as the bound (spans as browsers bound them); a negative padding,
// border or spacing as 0, a negative line height as normal, a font size Qt reads under kLeastFontPx
// as that.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::html {

inline constexpr double kMaxSpacingPx = 300; // spacing, padding or border
inline constexpr double kMaxMarginPx = 1000; // margin or first-line indent
inline constexpr double kMaxSizePx = 10000;  // width or height; as a percentage, 100
inline constexpr double kMaxFontPx = 200;    // font size
// The least font size: a screen of a long text at a pixel a letter holds some 100 screens' letters,
// and each paint of it and each step of its layout take the window hundreds of milliseconds.
inline constexpr double kLeastFontPx = 4;
inline constexpr double kMaxLineHeightPx = 500; // line height (as a factor, 10 lines)
inline constexpr double kMaxIndentSteps = 25;   // -qt-block-indent
// The narrowest an image is shown: Qt rounds an image's size to whole pixels, and takes one of no
// width for a float, which every line below it goes over again.
inline constexpr double kLeastImageWidthPx = 1;
// How many tables deep a table is shown as a table: CanonicalPage writes one deeper as its text.
inline constexpr int kMaxTableNesting = 4;
// Both at least 1.
inline constexpr int kMaxColSpan = 1000;
inline constexpr int kMaxRowSpan = 65534;

// The style properties the viewer keeps, sorted (CanonicalPage leaves out any other), their lengths
// held to the bounds above as their names say. One more is a row here and in the test of bounds.
inline constexpr std::u16string_view kKeptStyleProperties[] = {
    // Qt's own, which it writes in the pages it makes
    u"-qt-block-indent", u"-qt-fg-texture-cachekey", u"-qt-line-height-type", u"-qt-list-indent",
    u"-qt-list-number-prefix", u"-qt-list-number-suffix", u"-qt-paragraph-type", u"-qt-style-features",
    u"-qt-table-type", u"-qt-user-state",
    // CSS
    u"background", u"background-attachment", u"background-clip", u"background-color", u"background-image",
    u"background-origin", u"background-position", u"background-repeat", u"border", u"border-bottom",
    u"border-bottom-color", u"border-bottom-left-radius", u"border-bottom-right-radius",
    u"border-bottom-style", u"border-bottom-width", u"border-collapse", u"border-color", u"border-left",
    u"border-left-color", u"border-left-style", u"border-left-width", u"border-radius", u"border-right",
    u"border-right-color", u"border-right-style", u"border-right-width", u"border-style", u"border-top",
    u"border-top-color", u"border-top-left-radius", u"border-top-right-radius", u"border-top-style",
    u"border-top-width", u"border-width", u"color", u"float", u"font", u"font-family", u"font-kerning",
    u"font-size", u"font-style", u"font-variant", u"font-weight", u"height", u"letter-spacing",
    u"line-height", u"list-style", u"list-style-type", u"margin", u"margin-bottom", u"margin-left",
    u"margin-right", u"margin-top", u"max-height", u"max-width", u"min-height", u"min-width", u"outline",
    u"padding", u"padding-bottom", u"padding-left", u"padding-right", u"padding-top", u"page-break-after",
    u"page-break-before", u"text-align", u"text-decoration", u"text-indent", u"text-transform",
    u"text-underline-style", u"vertical-align", u"white-space", u"width", u"word-spacing"};

static_assert(std::adjacent_find(std::begin(kKeptStyleProperties), std::end(kKeptStyleProperties),
                                 std::greater_equal<>()) == std::end(kKeptStyleProperties),
              "kKeptStyleProperties must be sorted, each name once: the look-up misses any other");

// The declarations of a style as CanonicalPage writes them ("name: value; ..."), each length held
// to its bound; an em is of the font size among them.
QString BoundedStyle(QStringView declarations);

// The value of a sizing attribute of a tag, as CanonicalPage writes it, held to its bound; nullopt
// when it is within it or no length.
std::optional<QString> BoundedAttribute(QStringView tag, QStringView name, QStringView value);

// The colspan or rowspan of a cell as written (its value's place, quotes included; from < 0 when
// it has none), and read within its bound.
struct Span {
    qsizetype from = -1, to = -1;
    int span = 1;
    bool changed = false; // the value read differs from the value written

    bool written() const { return from >= 0; }
};

// A tag of a table, in the order CanonicalPage wrote them, with the spans of a cell.
struct TableTag {
    enum Kind { Table, TableEnd, Row, Cell } kind;
    Span columns, rows;
};

// page with the spans of its cells held to their bounds.
QString BoundedSpans(QString page, const std::vector<TableTag>& tags);

} // namespace platform::html
