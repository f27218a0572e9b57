// PageUp and PageDown in the main window's tree: page steps of the scroll bar by the count of the
// settings; other keys leave the position alone.

#include "foundation/UGlVar.h"
#include "shell/ui/KordoTreeView.h"
#include "tests/shell_ui/TreeWindowTest.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

namespace {

class TreeKeys : public KordoTest::TreeWindowTest {
protected:
    // More rows than fit: both sections open in a short tree.
    void startWithRowsBelow() {
        start();
        doubleClick(rowOf(KordoTest::LawSection));
        doubleClick(rowOf(KordoTest::CodeSection));
        UGlVar::TreeRec.HolstHeight = 60;
        frm->TreeView->DrawTree(0);
        ASSERT_TRUE(UGlVar::TreeRec.ScrollDown);
    }
    int position() const { return frm->TreeView->VScrlBar->value(); }
    void press(Qt::Key key) { QTest::keyClick(frm->TreeView->PBox, key); }
};

} // namespace

TEST_F(TreeKeys, PageKeysStepByTheCountOfTheSettings) {
    startWithRowsBelow();
    const int rows = frm->Tree.SlPaint.Count();
    for (const int count : {5, 10}) {
        SCOPED_TRACE(count);
        UGlVar::TreeRec.PageSrollCount = count;
        frm->TreeView->DrawTree(0);
        ASSERT_GT(rows, count + 1);
        // A page step moves by the count and the bar's own step of one row.
        press(Qt::Key_PageDown);
        EXPECT_EQ(position(), count + 1);
        EXPECT_EQ(UGlVar::TreeRec.CurrVSBPos, count + 1); // drawn from there
        press(Qt::Key_PageUp);
        EXPECT_EQ(position(), 0);
        EXPECT_EQ(UGlVar::TreeRec.CurrVSBPos, 0);
        press(Qt::Key_PageUp); // at the top: nothing
        EXPECT_EQ(position(), 0);
    }
    // Down to the end: the position stops where the last row is in view.
    for (int i = 0; i < rows; ++i)
        press(Qt::Key_PageDown);
    EXPECT_FALSE(UGlVar::TreeRec.ScrollDown);
    const int end = position();
    press(Qt::Key_PageDown);
    EXPECT_EQ(position(), end);
}

TEST_F(TreeKeys, OnlyThePageKeysScroll) {
    startWithRowsBelow();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_Space}) {
        press(key);
        EXPECT_EQ(position(), 0) << key;
    }
}
