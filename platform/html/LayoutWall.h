#pragma once
// The wall the viewer's layout must never reach, and the guard that keeps every document above it
// by the layout's own measure.
//
// QTextDocumentLayout (Qt 6.4) lays a document out in pages. A viewer gives its document no page
// height, and the pages are then QFIXED_MAX = 8,388,607 pixels tall. Before it places a line, the
// layout moves the line to the next page for as long as the line's bottom lies below the bottom of
// the page its flow stands on:
//
//     while (pageHeight > 0 && absoluteY() + lineBreakHeight > pageBottom
//            && contentHeight() >= lineBreakHeight)
//         newPage();
//
// and newPage() returns at once when the pages are QFIXED_MAX tall. The first line whose bottom
// passes 8,388,607 pixels, less its page's bottom margin, holds the thread for ever; so does every
// line after a margin that carried the flow past it. Past 33,554,431 pixels the layout's fixed point
// overflows. So a document whose whole layout stays above kLayoutGuardPx never meets the loop.
//
// HoldUnderLayoutWall makes that so before a document is shown. It reads, for each element of the
// page (a paragraph, a table), the most height the element can take at any width: every character
// on a line of its own, each line as tall as the element's tallest font, line height or image can
// make it, plus every margin, padding, spacing and border it declares. A document whose elements
// add up to no more than the guard is left as it is, at any width. Otherwise the document is laid
// out by Qt itself at the viewer's width, in pages of kMeasurePagePx (on which the loop above ends,
// and which only add height), one element after the other, down to the first element whose real
// bottom passes the guard. Such a document is measured again wider, as wide as the part laid out
// says would keep all of it under the guard (up to kWidestMeasurePx, with a horizontal scroll bar
// in the viewer); one that passes it at that width too is cut: inside that element when it is the first
// (at the last line, or the last row of a table, above the guard), between elements otherwise; a
// paragraph that says how much is shown ends it. The layout of the measure is dropped, and the
// document keeps the width it was measured at as the least it may be laid out at
// (LeastLayoutWidth): narrower, the same text would be taller.
//
// The measure never reaches the overflow: the layout stops at most some thousand characters and
// 2,000 pixels past the element asked for, and no element may take more than kMaxElementPx (an
// element that could is cut down to that bound first), nor a line more than a bounded image's
// height. Images take part only with their sizes declared: SizeImagesFromPictures (ImageSizes.h)
// gives each image the size the viewer would give it, from its picture where the page gives none.

#include <atomic>

class QTextDocument;

namespace platform::html {

// The height of the layout's pages when none is given, in pixels.
inline constexpr double kLayoutWallPx = 8'388'607;
// The most a shown document's layout may reach, in pixels.
inline constexpr double kLayoutGuardPx = 8'000'000;
// The most height one element may be able to take before it is measured, in pixels.
inline constexpr double kMaxElementPx = 10'000'000;
// The widest a document is laid out at to keep it under the guard, in pixels.
inline constexpr double kWidestMeasurePx = 20'000;
// The pages the measure lays a document out in.
inline constexpr double kMeasurePagePx = 1'000'000;

// Holds document, to be laid out at width pixels (0: unknown), under guard as above; whether it
// was cut. Nothing is left of the measure's layout.
bool HoldUnderLayoutWall(QTextDocument& document, double width, const std::atomic_bool& cancelled,
                         double guard = kLayoutGuardPx);

// The least width document may be laid out at, as the guard noted it; 0 when any.
double LeastLayoutWidth(const QTextDocument& document);

// Lets document be laid out no narrower than width (and than what it was held to already).
void HoldLeastLayoutWidth(QTextDocument& document, double width);

// The most height document can take at any width, read as above (for tests).
double MostHeightAtAnyWidth(const QTextDocument& document);

} // namespace platform::html
