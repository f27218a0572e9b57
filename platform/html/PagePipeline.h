#pragma once
// A page's way from its text to the screen: the calls BuildDocument (ViewerDocument.h) makes, in
// this order, each the one owner of its rule. All but the build can be left out (PageStages).
//   ReadPage             CanonicalPage: the page written anew, only what the viewer understands,
//                        its lengths, spans and counts held to their bounds (GeometryBounds.h),
//                        tables nested too deep shown as their text (TableParts.h)
//   CheckMarkup          ExceededMarkupLimit: a page nested past any real one shown as its text,
//                        under a line that says why; then only BreakLongRuns and the build run
//   EndLinesAtParagraphs BreakLinesAfterParagraphs: a line ends after a closed paragraph
//   CutTables            SplitLongTables: long tables cut into parts, too wide rows into short ones
//   BreakLongRuns        BreakLongWordsInHtml (BreakLongWords for a text): breaks in long runs
//   (build)              QTextDocument::setHtml, or setPlainText for a text
//   MarkBreaks           MarkAddedBreaks: the breaks added told from the page's own
//   SizeImages           SizeImagesFromPictures: every image's size declared
//   HoldToBudget         HoldToHeightBudget: what the page declares held to a whole-page budget
//   ShowCostlyTables     ShowCostlyTablesAsCells: a top-level table too costly shown as its cells
//   GiveWidths           JoinCutTables: the parts of a cut table made to meet, at the same widths
//   SplitParagraphs      SplitLongBlocks: long paragraphs cut into parts
//   HoldUnderWall        HoldUnderLayoutWall: the document cut where Qt's layout passes the guard
// Then the viewer lays it out in steps (LayoutPacer.h); its DocumentLoad drives a long page's load.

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
    CheckMarkup,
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
