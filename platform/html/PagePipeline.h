#pragma once
// A page's way from its text to the screen: the calls BuildDocument (ViewerDocument.h) makes, in
// order, each the one owner of its rule. All but the build can be left out (PageStages).
//
//   ReadPage             CanonicalPage (CanonicalPage.h): the page written anew, only what the
//                        viewer understands, in one plain form; every call after it reads that.
//   FlattenTables        FlattenDeepTables (DeepTables.h): tables nested deeper than the layout
//                        lays out in time shown as their text.
//   CheckMarkup          ExceededMarkupLimit (MarkupGuard.h): a page nested or flooded past any
//                        real one, in what the reading kept, is its text without the markup, under
//                        a line that says why; then only BreakLongRuns and the build run.
//   BoundLengths         BoundedGeometry (GeometryBounds.h): lengths, spans and counts no real page
//                        reaches held to their bounds.
//   EndLinesAtParagraphs BreakLinesAfterParagraphs (ParagraphBreaks.h): a line ends after a closed
//                        paragraph, as in a browser.
//   CutTables            SplitLongTables (LongTables.h): long tables cut into parts between their
//                        rows, rows too wide for a real table into short rows.
//   BreakLongRuns        BreakLongWordsInHtml, or BreakLongWords for a text (LongWords.h): places
//                        to break in runs longer than a line may take.
//   (build)              QTextDocument::setHtml, or setPlainText for a text.
//   MarkBreaks           MarkAddedBreaks (LongWords.h): the breaks added told from the page's own.
//   SizeImages           SizeImagesFromPictures (ImageSizes.h): every image's size declared, from
//                        its picture where the page gives none.
//   HoldToBudget         HoldToHeightBudget (HeightBudget.h): what the page declares beyond its
//                        text held to the whole-page budget.
//   ShowCostlyTables     ShowCostlyTablesAsCells (DeepTables.h): a top-level table that costs the
//                        layout more than a cut leaves, by the tables within its cells, shown as
//                        its cells one below the other.
//   GiveWidths           JoinCutTables (TableParts.h): the parts of a cut table set to meet, with
//                        the column widths of the whole table; no table shorter than its rows.
//   SplitParagraphs      SplitLongBlocks (ViewerDocument.h): long paragraphs cut into parts.
//   HoldUnderWall        HoldUnderLayoutWall (LayoutWall.h): the document cut where Qt's own
//                        layout of it passes the guard.
//
// Then the viewer lays it out in steps (LayoutPacer.h); DocumentLoad.h drives a long page's load.

#include <QTextOption>
#include <QtGlobal>

namespace platform::html {

// How the viewer lays its documents out.
struct PageLayout {
    qreal width = 0; // none known: the parts of cut tables keep the widths of their own
    QTextOption textOption;
};

enum class PageStage {
    ReadPage,
    FlattenTables,
    CheckMarkup,
    BoundLengths,
    EndLinesAtParagraphs,
    CutTables,
    BreakLongRuns,
    MarkBreaks,
    SizeImages,
    HoldToBudget,
    ShowCostlyTables,
    GiveWidths,
    SplitParagraphs,
    HoldUnderWall,
};

inline constexpr int kPageStageCount = int(PageStage::HoldUnderWall) + 1;

struct PageStages {
    unsigned off = 0; // a bit for each stage left out
    bool runs(PageStage stage) const { return (off & (1u << unsigned(stage))) == 0; }
    static PageStages without(PageStage stage) { return {1u << unsigned(stage)}; }
};

} // namespace platform::html
