// The main window's shortcuts are those of its command table: a key runs the menu item that shows
// it, and only when the item's toolbar button is enabled.

#include "foundation/UGlVar.h"
#include "shell/ui/KordoTreeView.h"
#include "shell/ui/TfrmKordo.h"
#include "tests/shell_ui/TreeWindowTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

namespace {

class Shortcuts : public KordoTest::TreeWindowTest {
protected:
    // How often the item named `item` ran while `key` was pressed on the tree.
    int runsOf(const char* item, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        auto* action = frm->findChild<QAction*>(QLatin1StringView(item));
        EXPECT_NE(action, nullptr) << item;
        if (!action)
            return -1;
        QSignalSpy spy(action, &QAction::triggered);
        QTest::keyClick(frm->TreeView->PBox, key, mods);
        return static_cast<int>(spy.count());
    }
};

} // namespace

TEST_F(Shortcuts, AKeyRunsTheMenuItemThatShowsIt) {
    start();
    ASSERT_TRUE(frm->Started());
    click(rowOf(KordoTest::LawSection));
    EXPECT_EQ(runsOf("miOpenCurrNode", Qt::Key_F4), 1);
    EXPECT_EQ(runsOf("miCloseCurrNode", Qt::Key_F5), 1);
    EXPECT_EQ(runsOf("miOpenCurrNode", Qt::Key_F4), 1);
    EXPECT_EQ(runsOf("miCloseTree", Qt::Key_F3), 1);
    EXPECT_EQ(runsOf("miCloseTree", Qt::Key_F3), 0); // nothing open: the button is disabled

    // A folder is selected: the goods card's and the extra unit's buttons are disabled.
    click(rowOf(KordoTest::LawSection));
    EXPECT_EQ(runsOf("miGoodInfo", Qt::Key_I, Qt::ControlModifier), 0);
    EXPECT_EQ(runsOf("miEdIzm", Qt::Key_E, Qt::ControlModifier), 0);

    // A goods code of the newest nomenclature is selected.
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(QStringLiteral("8703231981"), false));
    frm->ActTreeUpdate();
    ASSERT_EQ(UGlVar::TreeRec.SelNodeKind, 10);
    EXPECT_EQ(runsOf("miGoodInfo", Qt::Key_I, Qt::ControlModifier), 1);
    EXPECT_EQ(runsOf("miEdIzm", Qt::Key_E, Qt::ControlModifier), 1);
}

TEST_F(Shortcuts, KeysWithoutAnItemAreRowsOfTheTableToo) {
    start();
    ASSERT_TRUE(frm->Started());
    ASSERT_GE(rowOf(KordoTest::LawSection), 0);
    click(rowOf(KordoTest::LawSection));
    const struct {
        const char* item;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        {"keyHelp", Qt::Key_F1, {}},
        {"keySearchDoc", Qt::Key_F, Qt::ControlModifier},
        {"keyDocShow", Qt::Key_D, Qt::ControlModifier},
        {"keyCopyNodeText", Qt::Key_C, Qt::ControlModifier},
        {"keyF10", Qt::Key_F10, {}},
    };
    for (const auto& k : keys) {
        // Ctrl+F's search window takes the focus: each key goes to the main window's tree again.
        frm->activateWindow();
        EXPECT_EQ(runsOf(k.item, k.key, k.mods), 1) << k.item;
        // The key's row is shown nowhere: the window holds it, no menu or bar.
        const auto* action = frm->findChild<QAction*>(QLatin1StringView(k.item));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->associatedObjects(), QList<QObject*>{frm.get()}) << k.item;
    }
}
