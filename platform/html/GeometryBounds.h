#pragma once
// Bounds on the lengths and counts of a page that the viewer's layout walks. The layout computes
// in fixed point: a cell spacing, a padding or a margin of some 3·10⁷ pixels overflows it, and
// the layout then never ends; a colspan of 100,000 makes a table of that many columns in every
// row. A page is held to the bounds below, which no real document comes near, before it is
// built: each length or count beyond its bound is written as the bound, and the page is shown
// so. As browsers do, a colspan is at most 1000 and a rowspan at most 65534.
//
// Bounded are the attributes cellspacing, cellpadding, border, hspace, vspace, width, height,
// colspan, rowspan and the size of <font>, and in style attributes and <style> elements the
// lengths of the properties kKeptStyleProperties gives a bound.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace platform::html {

// The greatest spacing, padding or border, in pixels.
inline constexpr double kMaxSpacingPx = 300;
// The greatest margin or first-line indent, in pixels.
inline constexpr double kMaxMarginPx = 1000;
// The greatest width or height, in pixels; as a percentage, 100.
inline constexpr double kMaxSizePx = 10000;
// The greatest font size, in pixels.
inline constexpr double kMaxFontPx = 200;
// The greatest line height, in pixels (and 10 lines' height as a factor).
inline constexpr double kMaxLineHeightPx = 500;
// The greatest indent given as a count of steps (the viewer's own -qt-block-indent).
inline constexpr double kMaxIndentSteps = 25;
// The greatest colspan and rowspan; both are at least 1.
inline constexpr int kMaxColSpan = 1000;
inline constexpr int kMaxRowSpan = 65534;

// What the lengths of a style property are held to.
enum class LengthBound {
    None,       // left as written
    Spacing,    // kMaxSpacingPx
    Margin,     // kMaxMarginPx
    Size,       // kMaxSizePx, or 100 %
    Font,       // kMaxFontPx; a bare number (a weight) 1000
    LineHeight, // kMaxLineHeightPx, or 10 lines
    Steps,      // kMaxIndentSteps
};

// The style properties the viewer keeps, each with the bound its lengths are held to: CanonicalPage
// leaves out a declaration of any other property. Keeping one more property is one row here, in its
// place by name (the compiler checks the order), and one row of the test of bounds.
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
    {u"letter-spacing", LengthBound::Spacing},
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
    {u"word-spacing", LengthBound::Spacing},
};

static_assert(std::adjacent_find(std::begin(kKeptStyleProperties), std::end(kKeptStyleProperties),
                                 [](const StyleProperty& a, const StyleProperty& b) {
                                     return a.name >= b.name;
                                 }) == std::end(kKeptStyleProperties),
              "kKeptStyleProperties must be sorted by name, each name once: the look-up misses any other");

// The row of the property name (in lower case); nullptr for a property the viewer leaves out.
const StyleProperty* KeptStyleProperty(QStringView name);

// html, as CanonicalPage wrote it (names in lower case, one of each attribute, references and
// escapes resolved, no comments), with every length and count held to its bound; nullopt when
// html is within all of them (as every real page is). The text is read once, from start to end.
std::optional<QString> BoundedGeometry(QStringView html);

} // namespace platform::html
