#pragma once
// The one rule of height: what a shown page may reach, and what its elements may declare. Qt's
// layout (QTextDocumentLayout, Qt 6.4) works in fixed point: past kQtFixedMaxPx a length overflows,
// and a document without a page height is laid out in pages of kQtPagePx, on which the first line
// whose bottom passes the page's bottom holds the thread for ever (LayoutWall.h). So:
//   - a shown page's layout reaches at most kLayoutGuardPx, by Qt's own measure (LayoutWall.h cuts
//     a page where its layout passes it, at kCutLineShare of it, room left for the last line);
//   - an element (a top-level paragraph or table) whose bound at any width passes kMaxElementPx is
//     never laid out to measure it: it is cut down to kTrimmedElementPx first, and the page after
//     it;
//   - what a page declares beyond its text at the ordinary size (margins, paddings, spacings,
//     borders, line heights, font sizes, images) is held to kMaxDeclaredHeightPx, added up from the
//     top, before anything is laid out (HeightBudget.h): a cheap first reading, well under the
//     guard, so that declared heights alone seldom leave the guard to the layout's measure.
// HeightBudget.h and LayoutWall.h read the numbers and decide by the functions below.

namespace platform::html {

// Qt's own: a page of its layout (QFIXED_MAX), and the length past which its fixed point overflows.
inline constexpr double kQtPagePx = 8'388'607;
inline constexpr double kQtFixedMaxPx = 33'554'431;

// The most a shown layout may reach, and the share of it where a page that passes it is cut.
inline constexpr double kLayoutGuardPx = 8'000'000;
inline constexpr double kCutLineShare = 0.99;
// The most an element's bound may be when measured, and what one past it is cut down to.
inline constexpr double kMaxElementPx = 10'000'000;
inline constexpr double kTrimmedElementPx = kMaxElementPx / 2;
// The most a page may declare beyond its text.
inline constexpr double kMaxDeclaredHeightPx = 2'000'000;

static_assert(kMaxDeclaredHeightPx < kLayoutGuardPx && kLayoutGuardPx < kQtPagePx);
static_assert(kTrimmedElementPx < kMaxElementPx && kMaxElementPx < kQtFixedMaxPx);

// Whether a layout whose bottom stands at bottomPx passes guardPx (kLayoutGuardPx, but in tests).
inline bool PassesGuard(double bottomPx, double guardPx = kLayoutGuardPx) {
    return bottomPx > guardPx;
}

// Whether an element that takes at most mostPx at any width may be laid out to measure it.
inline bool MeasurableElement(double mostPx) {
    return mostPx <= kMaxElementPx;
}

// Whether what a page declares from its top down to here, declaredPx, passes budgetPx
// (kMaxDeclaredHeightPx, but in tests).
inline bool PastDeclaredBudget(double declaredPx, double budgetPx = kMaxDeclaredHeightPx) {
    return declaredPx > budgetPx;
}

} // namespace platform::html
