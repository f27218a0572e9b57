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
// lengths of the properties StyleProperties.h gives a bound.

#include <QString>
#include <QStringView>

#include <optional>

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

// html, as CanonicalPage wrote it (names in lower case, one of each attribute, references and
// escapes resolved, no comments), with every length and count held to its bound; nullopt when
// html is within all of them (as every real page is). The text is read once, from start to end.
std::optional<QString> BoundedGeometry(QStringView html);

} // namespace platform::html
