// The painted tree of the main window: rows as painted, clicks, hit-testing, the scroll bar and
// the wheel (shell/ui/KordoTreeView), on a copy of the demonstration data.

#include "foundation/KordoFunHolder.h"
#include "foundation/UGlVar.h"
#include "shell/ui/KordoTreeView.h"
#include "tests/shell_ui/TreeWindowTest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

class TreeView : public KordoTest::TreeWindowTest {};

using KordoTest::CodeSection;
using KordoTest::LawSection;

} // namespace

TEST_F(TreeView, RowsAreWrappedAndIndentedAsPainted) {
    start();
    const int law = rowOf(LawSection);
    // Opened so that the row after it is a child, one level deeper.
    doubleClick(law);
    // A narrow tree: long texts wrap at the right edge.
    UGlVar::TreeRec.HolstWidth = 200;
    // Painting lays out the rows, so the rectangles are read only after it.
    frm->TreeView->PaintTree(0);
    const auto* top = KordoFun::NodeRecOf(frm->Tree.SlPaint, law);
    const auto* child = KordoFun::NodeRecOf(frm->Tree.SlPaint, law + 1);
    ASSERT_TRUE(top && child);
    // The indent is 17 for each level: 17 for the first, 34 for the second. The text's right edge
    // is the tree's width, 200.
    EXPECT_EQ(top->NodeRect.Left, 17);
    EXPECT_EQ(child->NodeRect.Left, 34);
    EXPECT_EQ(child->NodeRect.Right, 200);
    // The start values lie beyond what a row can have, so the first row replaces both.
    int minHeight = 1 << 20, maxHeight = 0;
    // Stops at the last row painted, since rows beyond it got no place in this paint.
    for (int i = 0; i <= frm->TreeView->LastPaintLast(); ++i) {
        const auto* r = KordoFun::NodeRecOf(frm->Tree.SlPaint, i);
        EXPECT_EQ(r->Height, r->NodeRect.Bottom - r->NodeRect.Top);
        EXPECT_EQ(r->PaintNo, i);
        if (i > 0) { // each row starts the gap below the previous row's text
            EXPECT_EQ(r->NodeRect.Top, KordoFun::NodeRecOf(frm->Tree.SlPaint, i - 1)->NodeRect.Bottom + 4)
                << i;
        }
        minHeight = qMin(minHeight, r->Height);
        maxHeight = qMax(maxHeight, r->Height);
    }
    // A row at least twice as high as the lowest shows that a long text took a second line.
    EXPECT_GE(maxHeight, 2 * minHeight);
}

TEST_F(TreeView, FoldersOpenAndCloseByMouse) {
    start();
    const int law = rowOf(LawSection);
    ASSERT_GE(law, 0);
    click(law);
    EXPECT_TRUE(UGlVar::TreeRec.Selected);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeText, LawSection);
    EXPECT_TRUE(KordoFun::NodeRecOf(frm->Tree.SlPaint, law)->Selected);
    // Panels 3 and 4 of the status bar follow the selection.
    EXPECT_EQ(frm->StBar[4]->text(), LawSection);
    EXPECT_EQ(frm->StBar[3]->text(), "1000");

    doubleClick(law);
    EXPECT_EQ(frm->Tree.SlPaint.Count(), 11); // its four sections below it
    EXPECT_EQ(frm->Tree.SlPaint[law + 1], CodeSection);
    EXPECT_TRUE(KordoFun::NodeRecOf(frm->Tree.SlPaint, law)->Expanded);

    // A second level opens from the holder list.
    const int code = rowOf(CodeSection);
    doubleClick(code);
    // The 11 rows and the two inside the second-level folder.
    EXPECT_EQ(frm->Tree.SlPaint.Count(), 13);
    EXPECT_EQ(KordoFun::NodeRecOf(frm->Tree.SlPaint, code + 1)->Level, 3);

    // Closed while the folder inside it is still open: both levels must go, 13 - 2 - 4 = 7 rows.
    doubleClick(law);
    EXPECT_EQ(frm->Tree.SlPaint.Count(), 7);
    EXPECT_FALSE(KordoFun::NodeRecOf(frm->Tree.SlPaint, law)->Expanded);
}

TEST_F(TreeView, OnlyRowsOfTheLastPaintCanBeHit) {
    start();
    const int last = frm->Tree.SlPaint.Count() - 1;
    const QPoint belowLast = centreOf(last) + QPoint(0, 60);
    // Something is selected first, so that the click below the rows has a selection to clear.
    click(rowOf(LawSection));
    QTest::mouseClick(frm->TreeView->PBox, Qt::LeftButton, {}, belowLast);
    EXPECT_FALSE(UGlVar::TreeRec.Selected);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, -1);
    EXPECT_TRUE(frm->StBar[3]->text().isEmpty());

    // Shrink the tree so that the last rows are no longer drawn: their old places hit nothing.
    const QPoint oldPlaceOfLast = centreOf(last);
    // The bottom limit now runs through the middle of row 1. Painting stops there although the
    // list still holds the later rows, so a hit test that went by the list alone would still find
    // them.
    UGlVar::TreeRec.HolstHeight = centreOf(1).y();
    frm->TreeView->PaintTree(0);
    ASSERT_LT(frm->TreeView->LastPaintLast(), last);
    EXPECT_TRUE(UGlVar::TreeRec.ScrollDown);
    KordoType::TNodeRec hit;
    EXPECT_FALSE(
        frm->TreeView->IsNodeInThisPoint(oldPlaceOfLast.x(), oldPlaceOfLast.y(), hit, frm->Tree.SlPaint));
    EXPECT_TRUE(frm->TreeView->IsNodeInThisPoint(centreOf(0).x(), centreOf(0).y(), hit, frm->Tree.SlPaint));
}

TEST_F(TreeView, ScrollBarMovesFollowTheRowsThatLieInTheirDirection) {
    start();
    using SC = TKordoTreeView::ScrollCode;
    struct Case {
        const char* name;
        bool up, down;
        int curr;
        SC code;
        int pos;      // position proposed by the bar
        int expected; // position after the adjustment
        bool paint;
    };
    // A page step adds the page count to the bar's proposal: with a count of 10, 1 becomes 11, and
    // 2 - 10 is held at 0. Where no rows lie in the direction of the move, the proposal is dropped
    // and the current position stays, as 6 goes back to 5. Releasing the thumb also keeps the
    // current position, 6 rather than 9, but still paints.
    const Case cases[] = {
        {"page down with rows below", false, true, 0, SC::PageDown, 1, 11, true},
        {"page down at the end", true, false, 5, SC::PageDown, 6, 5, false},
        {"page up not below 0", true, true, 3, SC::PageUp, 2, 0, true},
        {"page up at the top", false, true, 0, SC::PageUp, 0, 0, false},
        {"line down at the end", true, false, 4, SC::LineDown, 5, 4, false},
        {"line up with rows above", true, false, 4, SC::LineUp, 3, 3, true},
        {"thumb drag down at the end", false, false, 2, SC::ThumbTrack, 7, 2, false},
        {"thumb released", true, true, 6, SC::EndScroll, 9, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UGlVar::TreeRec.ScrollUp = c.up;
        UGlVar::TreeRec.ScrollDown = c.down;
        UGlVar::TreeRec.CurrVSBPos = c.curr;
        // Preset to the opposite of what is expected, so that the call itself must set or clear
        // it.
        UGlVar::TreeRec.TreeNeedPaint = !c.paint;
        // Passed in as the bar's proposal and changed by the call to the position to use.
        int pos = c.pos;
        frm->TreeView->VScrlBarScroll(c.code, pos);
        EXPECT_EQ(pos, c.expected);
        EXPECT_EQ(UGlVar::TreeRec.TreeNeedPaint, c.paint);
    }
}

TEST_F(TreeView, WheelDoesNothingWhenEveryRowIsVisible) {
    start();
    frm->TreeView->DrawTree(0);
    ASSERT_FALSE(UGlVar::TreeRec.ScrollDown);
    // A wheel notch is 120 units in Qt, negative when turned back towards the user.
    frm->TreeView->FormMouseWheel(-120);
    EXPECT_EQ(frm->TreeView->VScrlBar->value(), 0);

    // With rows below, a notch back moves one row and draws from it.
    UGlVar::TreeRec.HolstHeight = 40;
    frm->TreeView->PaintTree(0);
    ASSERT_TRUE(UGlVar::TreeRec.ScrollDown);
    frm->TreeView->FormMouseWheel(-120);
    EXPECT_EQ(frm->TreeView->VScrlBar->value(), 1);
    EXPECT_EQ(UGlVar::TreeRec.CurrVSBPos, 1);
}

TEST_F(TreeView, RowsAreDrawnInTheBoldnessOfTheirKindsFont) {
    start();
    doubleClick(rowOf(LawSection));
    doubleClick(rowOf(CodeSection)); // folders and documents both on screen
    // Without a document row on screen, changing the document font would alter nothing and the
    // second case could not hold.
    bool docs = false;
    for (int i = 0; i < frm->Tree.SlPaint.Count(); ++i)
        docs = docs || KordoFun::NodeRecOf(frm->Tree.SlPaint, i)->Kind == 3;
    ASSERT_TRUE(docs);
    struct Case {
        const char* name;
        UGlVar::TFontRef* font;
    };
    const Case cases[] = {{"folder font", &UGlVar::TreeRec.FolderFont},
                          {"document font", &UGlVar::TreeRec.DocsFont}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool was = c.font->Bold;
        frm->TreeView->PaintTree(0);
        // A deep copy, so the next paint cannot change the picture kept for comparison.
        const QImage before = frm->TreeView->TreeBitmap.copy();
        c.font->Bold = !was;
        frm->TreeView->PaintTree(0);
        EXPECT_NE(frm->TreeView->TreeBitmap, before);
        // The font belongs to the shared tree record, so it is put back for the next case.
        // Painting again must give the first picture exactly, which shows that the boldness alone
        // made the difference.
        c.font->Bold = was;
        frm->TreeView->PaintTree(0);
        EXPECT_EQ(frm->TreeView->TreeBitmap, before);
    }
}

TEST_F(TreeView, ALastRowCutOffAtTheBottomCanBeScrolledIntoView) {
    start();
    const int last = frm->Tree.SlPaint.Count() - 1;
    const auto* lastRow = KordoFun::NodeRecOf(frm->Tree.SlPaint, last);
    ASSERT_TRUE(lastRow);
    // The bottom limit falls inside the last row: it is drawn, but not whole.
    UGlVar::TreeRec.HolstHeight = lastRow->NodeRect.Top + 2;
    frm->TreeView->PaintTree(0);
    // A row that is cut off still counts as the last one painted, so ScrollDown cannot go by the
    // row's index alone: it must also see that the row's bottom lies past the limit, or the row
    // could not be scrolled into view.
    ASSERT_EQ(frm->TreeView->LastPaintLast(), last);
    EXPECT_TRUE(UGlVar::TreeRec.ScrollDown);
    frm->TreeView->FormMouseWheel(-120);
    EXPECT_EQ(frm->TreeView->VScrlBar->value(), 1);
    EXPECT_EQ(UGlVar::TreeRec.CurrVSBPos, 1);
}
