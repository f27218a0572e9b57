#pragma once
// What becomes of a page on its way from its text to the screen, in order. Each stage is the one
// owner of its rule; the stages after it rely on it.
//
//   1. read             ExceededMarkupLimit (MarkupGuard.h): a page nested or flooded past any real
//                       one is shown as its text, under a line that says why; CanonicalPage
//                       (CanonicalPage.h): the page written anew, only what the viewer understands.
//   2. bound            BoundedGeometry (GeometryBounds.h): lengths, spans and counts no real page
//                       reaches held to their bounds; HoldToHeightBudget (HeightBudget.h), once the
//                       document is built: the whole page's height held to the layout's.
//   3. cut tables       SplitLongTables (LongTables.h): long tables cut into parts between their
//                       rows, rows too wide for a real table into short rows (a line along
//                       the top of the first short row of each).
//   4. break long runs  BreakLongWordsInHtml (LongWords.h): places to break in runs longer than a
//                       line may take, which copies and searches leave out.
//   5. build            BuildDocument (ViewerDocument.h): the document, off the window's thread for a
//                       long page; long paragraphs cut into parts.
//   6. give widths      JoinCutTables (TableParts.h): the parts of a cut table set to meet, with the
//                       column widths of the whole table.
//   6a. hold under wall SizeImagesFromPictures, before the bounds (LayoutWall.h): every image's size
//                       declared, from its picture where the page gives none; HoldUnderLayoutWall,
//                       last: the document cut where Qt's own layout of it passes the guard.
//   7. lay out in steps LayoutPacer (LayoutPacer.h): the layout, on the window's thread, a stretch
//                       at a time with the window's events between.
//
// PrepareRequest runs stages 1 to 4, BuildDocument 5 and 6, the viewer 7 (DocumentLoad.h drives it
// for a load).

#include <QTextOption>
#include <QtGlobal>

namespace platform::html {

// How the viewer lays its documents out: the width of their pages, and the options of their text
// (which decide where lines wrap).
struct PageLayout {
    qreal width = 0; // none known: the parts of cut tables keep the widths of their own
    QTextOption textOption;
};

// The stages of a page that can be left out, to see what each one does (the viewer runs them all).
enum class PageStage { Read, Bound, CutTables, BreakLongRuns, GiveWidths, HoldUnderWall };

struct PageStages {
    unsigned off = 0; // a bit for each stage left out
    bool runs(PageStage stage) const { return (off & (1u << unsigned(stage))) == 0; }
    static PageStages without(PageStage stage) { return {1u << unsigned(stage)}; }
};

} // namespace platform::html
