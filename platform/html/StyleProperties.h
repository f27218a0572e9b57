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
enum class Bound {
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
    Bound bound;
};

// Sorted by name.
inline constexpr StyleProperty kKeptStyleProperties[] = {
    {u"-qt-block-indent", Bound::Steps},
    {u"-qt-fg-texture-cachekey", Bound::None},
    {u"-qt-line-height-type", Bound::None},
    {u"-qt-list-indent", Bound::Steps},
    {u"-qt-list-number-prefix", Bound::None},
    {u"-qt-list-number-suffix", Bound::None},
    {u"-qt-paragraph-type", Bound::None},
    {u"-qt-style-features", Bound::None},
    {u"-qt-table-type", Bound::None},
    {u"-qt-user-state", Bound::None},
    {u"background", Bound::None},
    {u"background-attachment", Bound::None},
    {u"background-clip", Bound::None},
    {u"background-color", Bound::None},
    {u"background-image", Bound::None},
    {u"background-origin", Bound::None},
    {u"background-position", Bound::None},
    {u"background-repeat", Bound::None},
    {u"border", Bound::Spacing},
    {u"border-bottom", Bound::Spacing},
    {u"border-bottom-color", Bound::Spacing},
    {u"border-bottom-left-radius", Bound::Spacing},
    {u"border-bottom-right-radius", Bound::Spacing},
    {u"border-bottom-style", Bound::Spacing},
    {u"border-bottom-width", Bound::Spacing},
    {u"border-collapse", Bound::Spacing},
    {u"border-color", Bound::Spacing},
    {u"border-left", Bound::Spacing},
    {u"border-left-color", Bound::Spacing},
    {u"border-left-style", Bound::Spacing},
    {u"border-left-width", Bound::Spacing},
    {u"border-radius", Bound::Spacing},
    {u"border-right", Bound::Spacing},
    {u"border-right-color", Bound::Spacing},
    {u"border-right-style", Bound::Spacing},
    {u"border-right-width", Bound::Spacing},
    {u"border-style", Bound::Spacing},
    {u"border-top", Bound::Spacing},
    {u"border-top-color", Bound::Spacing},
    {u"border-top-left-radius", Bound::Spacing},
    {u"border-top-right-radius", Bound::Spacing},
    {u"border-top-style", Bound::Spacing},
    {u"border-top-width", Bound::Spacing},
    {u"border-width", Bound::Spacing},
    {u"color", Bound::None},
    {u"float", Bound::None},
    {u"font", Bound::Font},
    {u"font-family", Bound::None},
    {u"font-kerning", Bound::None},
    {u"font-size", Bound::Font},
    {u"font-style", Bound::None},
    {u"font-variant", Bound::None},
    {u"font-weight", Bound::None},
    {u"height", Bound::Size},
    {u"letter-spacing", Bound::Spacing},
    {u"line-height", Bound::LineHeight},
    {u"list-style", Bound::None},
    {u"list-style-type", Bound::None},
    {u"margin", Bound::Margin},
    {u"margin-bottom", Bound::Margin},
    {u"margin-left", Bound::Margin},
    {u"margin-right", Bound::Margin},
    {u"margin-top", Bound::Margin},
    {u"max-height", Bound::Size},
    {u"max-width", Bound::Size},
    {u"min-height", Bound::Size},
    {u"min-width", Bound::Size},
    {u"outline", Bound::Spacing},
    {u"padding", Bound::Spacing},
    {u"padding-bottom", Bound::Spacing},
    {u"padding-left", Bound::Spacing},
    {u"padding-right", Bound::Spacing},
    {u"padding-top", Bound::Spacing},
    {u"page-break-after", Bound::None},
    {u"page-break-before", Bound::None},
    {u"text-align", Bound::None},
    {u"text-decoration", Bound::None},
    {u"text-indent", Bound::Margin},
    {u"text-transform", Bound::None},
    {u"text-underline-style", Bound::None},
    {u"vertical-align", Bound::None},
    {u"white-space", Bound::None},
    {u"width", Bound::Size},
    {u"word-spacing", Bound::Spacing},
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
