#pragma once
// A page's way from its text to the screen: the calls BuildDocument (ViewerDocument.h) makes, in
// this order, each the one owner of its rule. All but the build can be left out (PageStages).
//   ReadPage             CanonicalPage: the page written anew, only what the viewer understands
//                        (TagKinds.h), its character references resolved, its lengths, spans and
//                        counts held to their bounds (GeometryBounds.h), tables nested too deep
//                        shown as their text (TableParts.h)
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
//   SplitParagraphs      SplitLongBlocks: long or costly paragraphs cut into parts
//   HoldUnderWall        HoldUnderLayoutWall: the document cut where Qt's layout passes the guard
// Then the viewer lays it out in steps (LayoutPacer.h); its DocumentLoad drives a long page's load.
// The stages include none of each other: what they share lies below them (LineBreaks.h,
// FontMeasures.h, LayoutPrices.h, LayoutCost.h, HeightRule.h, GeometryBounds.h, MeasurePages.h,
// LaidOut.h). Here also is what a build is asked (DocumentRequest), what its stages found that
// readers of the document's text need (BuildFindings), and what a print's build gives (BuiltDocument).

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QTextDocument>
#include <QTextOption>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform::html {

class WallMemory; // what the measure under the layout's wall found of a page (LayoutWall.h)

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

// The picture of an image, by its name as the page wrote it: the bytes of an image file, or none.
using PictureSource = std::function<QByteArray(const QString& name)>;

// A copy of font that shares nothing with it, for a build or a print on another thread. Qt fills a
// font's engine data as the font is used, unguarded: a font painted on the window's thread (and
// every copy made of it) must not be laid out or painted on another one at the same time.
QFont FontOfItsOwn(const QFont& font);

// What a page's build is asked (BuildDocument, ViewerDocument.h).
struct DocumentRequest {
    QString text;       // HTML, or plain text when plain is set
    bool plain = false; // the text is shown as it is, without markup
    QFont defaultFont;  // the document gets a copy of its own (FontOfItsOwn)
    QString defaultStyleSheet;
    PageLayout page;        // how the viewer lays it out (for the parts of its cut tables)
    PageStages stages;      // of the page pipeline (above): all, but in tests
    PictureSource pictures; // of the page's images, on the thread that builds it
    // Then a document with a table cut, or to be cut by its cost (HasCostlyTable), one the wall
    // must measure (HoldUnderLayoutWallUnmeasured), or one whose pictures cost more to decode than the
    // window's thread may spend on them (PictureBudget) is not built.
    bool withinLoadCall = false;
    // What the measure found of this page at a width before, taken again without measuring; none:
    // each build measures anew.
    std::shared_ptr<WallMemory> wallMemory;
};

// What the stages of a build found that copies and searches of its document read (JoinedPlainText,
// FindInJoinedText, ViewerDocument.h): the driver keeps it beside the document.
struct BuildFindings {
    qsizetype blocksCut = 0;   // paragraphs cut into parts (SplitParagraphs)
    qsizetype breaksAdded = 0; // breaks added to long runs and marked (MarkBreaks)
};

// A document built to be laid out elsewhere than in the viewer (a print's), with the least width
// it may be laid out at (HoldUnderLayoutWall, LayoutWall.h; 0: any) and what its build found.
struct BuiltDocument {
    std::unique_ptr<QTextDocument> document;
    double leastWidth = 0;
    BuildFindings findings;
};

} // namespace platform::html
