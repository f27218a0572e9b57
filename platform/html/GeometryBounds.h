#pragma once
// Bounds on a page's lengths and counts, which no real page comes near, applied as CanonicalPage
// writes the page. The layout computes in fixed point: a spacing of some 3·10⁷ pixels overflows it
// and it never ends; a colspan of 100,000 makes that many columns in every row. Each length or count
// beyond its bound (of the sizing attributes, <font size> and kKeptStyleProperties) is written as
// the bound, a colspan at most 1000 and a rowspan 65534 as browsers do. A negative padding, border
// or spacing is written as 0, a negative line height as normal, a font size Qt reads under
// kLeastFontPx as that.

#include <QString>
#include <QStringView>

#include <algorithm>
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
// Both at least 1.
inline constexpr int kMaxColSpan = 1000;
inline constexpr int kMaxRowSpan = 65534;

// What the lengths of a style property are held to (None: left as written). Spacing is never
// negative, LetterSpacing may be.
enum class LengthBound { None, Spacing, LetterSpacing, Margin, Size, Font, LineHeight, Steps };

// The style properties the viewer keeps (CanonicalPage leaves out any other), with their bounds;
// one more is a row here and in the test of bounds.
struct StyleProperty {
    std::u16string_view name;
    LengthBound bound;
};

inline constexpr StyleProperty kKeptStyleProperties[] = {
    {u"-qt-block-indent", LengthBound::Steps},
    {u"-qt-fg-texture-cachekey", LengthBound::None},
    {u"-qt-line-height-type", LengthBound::None},
    {u"-qt-list-indent", LengthBound::Steps},
    {u"-qt-list-number-prefix", LengthBound::None},
    {u"-qt-list-number-suffix", LengthBound::None},
    {u"-qt-paragraph-type", LengthBound::None},
    {u"-qt-style-features", LengthBound::None},
    {u"-qt-table-type", LengthBound::None},
    {u"-qt-user-state", LengthBound::None},
    {u"background", LengthBound::None},
    {u"background-attachment", LengthBound::None},
    {u"background-clip", LengthBound::None},
    {u"background-color", LengthBound::None},
    {u"background-image", LengthBound::None},
    {u"background-origin", LengthBound::None},
    {u"background-position", LengthBound::None},
    {u"background-repeat", LengthBound::None},
    {u"border", LengthBound::Spacing},
    {u"border-bottom", LengthBound::Spacing},
    {u"border-bottom-color", LengthBound::Spacing},
    {u"border-bottom-left-radius", LengthBound::Spacing},
    {u"border-bottom-right-radius", LengthBound::Spacing},
    {u"border-bottom-style", LengthBound::Spacing},
    {u"border-bottom-width", LengthBound::Spacing},
    {u"border-collapse", LengthBound::Spacing},
    {u"border-color", LengthBound::Spacing},
    {u"border-left", LengthBound::Spacing},
    {u"border-left-color", LengthBound::Spacing},
    {u"border-left-style", LengthBound::Spacing},
    {u"border-left-width", LengthBound::Spacing},
    {u"border-radius", LengthBound::Spacing},
    {u"border-right", LengthBound::Spacing},
    {u"border-right-color", LengthBound::Spacing},
    {u"border-right-style", LengthBound::Spacing},
    {u"border-right-width", LengthBound::Spacing},
    {u"border-style", LengthBound::Spacing},
    {u"border-top", LengthBound::Spacing},
    {u"border-top-color", LengthBound::Spacing},
    {u"border-top-left-radius", LengthBound::Spacing},
    {u"border-top-right-radius", LengthBound::Spacing},
    {u"border-top-style", LengthBound::Spacing},
    {u"border-top-width", LengthBound::Spacing},
    {u"border-width", LengthBound::Spacing},
    {u"color", LengthBound::None},
    {u"float", LengthBound::None},
    {u"font", LengthBound::Font},
    {u"font-family", LengthBound::None},
    {u"font-kerning", LengthBound::None},
    {u"font-size", LengthBound::Font},
    {u"font-style", LengthBound::None},
    {u"font-variant", LengthBound::None},
    {u"font-weight", LengthBound::None},
    {u"height", LengthBound::Size},
    {u"letter-spacing", LengthBound::LetterSpacing},
    {u"line-height", LengthBound::LineHeight},
    {u"list-style", LengthBound::None},
    {u"list-style-type", LengthBound::None},
    {u"margin", LengthBound::Margin},
    {u"margin-bottom", LengthBound::Margin},
    {u"margin-left", LengthBound::Margin},
    {u"margin-right", LengthBound::Margin},
    {u"margin-top", LengthBound::Margin},
    {u"max-height", LengthBound::Size},
    {u"max-width", LengthBound::Size},
    {u"min-height", LengthBound::Size},
    {u"min-width", LengthBound::Size},
    {u"outline", LengthBound::Spacing},
    {u"padding", LengthBound::Spacing},
    {u"padding-bottom", LengthBound::Spacing},
    {u"padding-left", LengthBound::Spacing},
    {u"padding-right", LengthBound::Spacing},
    {u"padding-top", LengthBound::Spacing},
    {u"page-break-after", LengthBound::None},
    {u"page-break-before", LengthBound::None},
    {u"text-align", LengthBound::None},
    {u"text-decoration", LengthBound::None},
    {u"text-indent", LengthBound::Margin},
    {u"text-transform", LengthBound::None},
    {u"text-underline-style", LengthBound::None},
    {u"vertical-align", LengthBound::None},
    {u"white-space", LengthBound::None},
    {u"width", LengthBound::Size},
    {u"word-spacing", LengthBound::LetterSpacing},
};

static_assert(std::adjacent_find(std::begin(kKeptStyleProperties), std::end(kKeptStyleProperties),
                                 [](const StyleProperty& a, const StyleProperty& b) {
                                     return a.name >= b.name;
                                 }) == std::end(kKeptStyleProperties),
              "kKeptStyleProperties must be sorted by name, each name once: the look-up misses any other");

// The row of the property name (in lower case); nullptr for one left out.
const StyleProperty* KeptStyleProperty(QStringView name);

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

struct Spans {
    Span columns;
    Span rows;
};

// A tag of a table, in the order CanonicalPage wrote them.
struct TableTag {
    enum Kind { Table, TableEnd, Row, Cell } kind;
    Spans spans; // of a cell
};

// page with the spans of its cells held to their bounds.
QString BoundedSpans(QString page, const std::vector<TableTag>& tags);

} // namespace platform::html
