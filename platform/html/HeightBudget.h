#pragma once
// A whole-page budget of height, by the rule of HeightRule.h: lengths each within their bounds
// (GeometryBounds.h) add up past what Qt's layout can lay out. What a built document declares
// beyond its text at the ordinary size (margins, paddings, spacings, borders, line heights, font
// sizes, images; a row as its tallest cell) is added up from the top; past kMaxDeclaredHeightPx the
// rest is shown at the ordinary size. A cheap first reading: LayoutWall.h guards with the heights
// Qt's layout gives.

#include "platform/html/HeightRule.h"

class QTextDocument;

namespace platform::html {

// Holds document, laid out at pageWidth pixels (0: unknown), to budget; whether anything changed.
bool HoldToHeightBudget(QTextDocument& document, double pageWidth, double budget = kMaxDeclaredHeightPx);

// About the height document will have at pageWidth, by the reading above (for tests).
double EstimatedHeight(const QTextDocument& document, double pageWidth);

} // namespace platform::html
