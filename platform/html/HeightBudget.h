#pragma once
// A whole-page budget of height. Qt's layout works in fixed point, in pages of INT_MAX / 256
// pixels: heights past the first make it go on for ever, and lengths each within their bounds
// (GeometryBounds.h) add up to that. What a built document declares beyond its text at the ordinary
// size (margins, paddings, spacings, borders, line heights, font sizes, images; a row as its
// tallest cell) is added up from the top; past kMaxDeclaredHeightPx the rest is shown at the
// ordinary size. A cheap first reading: LayoutWall.h guards with the heights Qt's layout gives.

class QTextDocument;

namespace platform::html {

inline constexpr double kMaxDeclaredHeightPx = 2'000'000;

// Holds document, laid out at pageWidth pixels (0: unknown), to budget; whether anything changed.
bool HoldToHeightBudget(QTextDocument& document, double pageWidth, double budget = kMaxDeclaredHeightPx);

// About the height document will have at pageWidth, by the reading above (for tests).
double EstimatedHeight(const QTextDocument& document, double pageWidth);

} // namespace platform::html
