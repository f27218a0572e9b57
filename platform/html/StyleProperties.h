#pragma once
// The style properties the viewer keeps, each with the bound its lengths are held to: CanonicalPage
// leaves out a declaration of any other property, and BoundedGeometry holds the lengths of each to
// the bound of its row (see GeometryBounds.h). Keeping one more property is one row here, in its
// place by name (the compiler checks the order), and one row of the test of bounds.

#include <QStringView>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace platform::html {

// What the lengths of a property are held to (the figures are in GeometryBounds.h).
enum class LengthBound {
    None,       // left as written
    Spacing,    // kMaxSpacingPx
    Margin,     // kMaxMarginPx
    Size,       // kMaxSizePx, or 100 %
    Font,       // kMaxFontPx; a bare number (a weight) 1000
    LineHeight, // kMaxLineHeightPx, or 10 lines
    Steps,      // kMaxIndentSteps
};

struct StyleProperty {
    std::u16string_view name;
    LengthBound bound;
};

// Sorted by name.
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
inline const StyleProperty* KeptStyleProperty(QStringView name) {
    const std::u16string_view key(name.utf16(), size_t(name.size()));
    const auto* row =
        std::lower_bound(std::begin(kKeptStyleProperties), std::end(kKeptStyleProperties), key,
                         [](const StyleProperty& p, std::u16string_view n) { return p.name < n; });
    return row != std::end(kKeptStyleProperties) && row->name == key ? row : nullptr;
}

} // namespace platform::html
