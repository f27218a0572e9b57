#pragma once
// A whole-page budget of height. The viewer's layout places its text in fixed point and lays a
// document out in pages of 8,388,607 pixels (INT_MAX / 256). Declared heights that carry a page
// past the first of them make the layout go on for ever, and lengths each within their bounds (see
// GeometryBounds.h) can add up to that: a thousand images 9,000 pixels tall, 15,000 paragraphs
// with 1,000-pixel margins, 60,000 lines 450 pixels high. A built document is read
// before it is first laid out, and what it declares beyond its text at the ordinary size is added
// up from the top (margins, paddings, spacings and borders, line heights and font sizes over the
// lines their text will take at the page's width, images), a table's row as its tallest cell. Past
// kMaxDeclaredHeightPx, everything further down is shown at the ordinary size: no margins,
// paddings or spacings, single lines, the document's own font size, images no taller than a line.
// A real page declares a small part of that and is left as it is; its text at the ordinary size
// (some 3,000,000 pixels for 14 MiB of text at 800 pixels' width) keeps the rest of the page.

// The budget is a first, cheap reading of the page; what keeps the layout from its wall is the
// guard of LayoutWall.h, which reads the heights Qt's layout gives.

#include <QtGlobal>

class QFont;
class QTextCharFormat;
class QTextDocument;

namespace platform::html {

// The most a document may declare beyond its text at the ordinary size, in pixels.
inline constexpr double kMaxDeclaredHeightPx = 2'000'000;

// Holds document, laid out at pageWidth pixels (0: unknown), to budget; whether anything changed.
bool HoldToHeightBudget(QTextDocument& document, double pageWidth, double budget = kMaxDeclaredHeightPx);

// The height document will have about, laid out at pageWidth, by the reading above (for tests).
double EstimatedHeight(const QTextDocument& document, double pageWidth);

// The pixels of font's size; of the size format gives (ordinaryPx where it gives none), at least
// leastPx.
double FontPixels(const QFont& font);
double CharPixels(const QTextCharFormat& format, double ordinaryPx, double leastPx);

} // namespace platform::html
