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

// Text goes on past that page to the next ones, but not past the end of the fixed point's range,
// 33,554,431 pixels (INT_MAX / 64): there too the layout never ends. Text alone takes a document
// there: a million and a half short lines in a 16-point font, or long text laid out in a narrow
// window. Past kMaxLayoutHeightPx (read as above, which overestimates the lines a paragraph takes),
// a document is laid out no narrower than the least width that keeps it under (LeastLayoutWidth),
// with a horizontal scroll bar; a page that no width up to kWidestLeastWidthPx keeps under is cut
// where it passes, and says so in its last paragraph.

class QTextDocument;

namespace platform::html {

// The most a document may declare beyond its text at the ordinary size, in pixels.
inline constexpr double kMaxDeclaredHeightPx = 2'000'000;

// Holds document, laid out at pageWidth pixels (0: unknown), to budget; whether anything changed.
bool HoldToHeightBudget(QTextDocument& document, double pageWidth, double budget = kMaxDeclaredHeightPx);

// The most height a document's layout is let reach, well under the 33,554,431 pixels it never
// passes, and the widest it is laid out at to stay under it, in pixels.
inline constexpr double kMaxLayoutHeightPx = 20'000'000;
inline constexpr double kWidestLeastWidthPx = 20'000;

// Holds document to limit, read as above: notes the least width its layout keeps under limit at
// (0 when any width does), and when even kWidestLeastWidthPx does not, first cuts the document at
// the top-level paragraph or table where it passes limit at that width, and ends it with a
// paragraph that tells how much of it is shown. Whether it was cut.
bool HoldToLayoutHeight(QTextDocument& document, double limit = kMaxLayoutHeightPx);

// The least width document may be laid out at, as HoldToLayoutHeight noted it; 0 when any.
double LeastLayoutWidth(const QTextDocument& document);

// The height document will have about, laid out at pageWidth, by the reading above (for tests).
double EstimatedHeight(const QTextDocument& document, double pageWidth);

} // namespace platform::html
