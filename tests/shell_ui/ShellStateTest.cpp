// The shell's dialogs work on a ShellState of their own, without the main window: what they add,
// delete and go to lands in the state's lists and tree, and they call its callbacks.

#include "shell/ui/ShellState.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/ViewHistory.h"
#include "shell/ui/TfrmAddBkm.h"
#include "shell/ui/TfrmHistList.h"
#include "tests/common/TestApp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

namespace {

class ShellStateDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KordoTest::guiApp(); }
    void TearDown() override { UGlVar::ResetForTests(); }

    platform::ui::ScriptedUi ui;
    QWidget owner;
    KordoTree tree;
    TStringList bookmarks;
    TStringList history;
    MainWindowHooks hooks;
    int treeChanges = 0;
    int historyAdds = 0;
    int redraws = 0;
    int bookmarkSaves = 0;
    ShellState state{&owner,
                     tree,
                     bookmarks,
                     history,
                     hooks,
                     [this] { ++treeChanges; },
                     [this] { ++historyAdds; },
                     [this] { ++redraws; },
                     [this] { ++bookmarkSaves; }};
};

} // namespace

TEST_F(ShellStateDialogs, ABookmarkLandsInTheStatesList) {
    UGlVar::TreeRec.Selected = true;
    UGlVar::TreeRec.SelNodeText = QStringLiteral("Раздел");
    UGlVar::TreeRec.SelNodeNodeID = 7;
    TfrmAddBkm dialog(state);
    EXPECT_EQ(dialog.parentWidget(), &owner);
    EXPECT_EQ(dialog.edBookMark->text(), QStringLiteral("Раздел"));
    dialog.btnAddBookMarkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(bookmarks.Count(), 1);
    EXPECT_EQ(bookmarks[0], QStringLiteral("Раздел=Раздел|7"));
    EXPECT_EQ(bookmarkSaves, 1); // written at once
}

TEST_F(ShellStateDialogs, TheHistoryListGoesThroughTheStatesTree) {
    history.Add(ViewHistory::MakeEntry(QStringLiteral("Документ"), 42));
    history.Add(ViewHistory::MakeEntry(QStringLiteral("Другой"), 43));
    TfrmHistList dialog(state);
    ASSERT_EQ(dialog.lbxHistory->count(), 2);

    // Node 42 is in no line of the state's (empty) tree: the history's messages, nothing shown.
    dialog.lbxHistory->setCurrentRow(0);
    dialog.GoToSelected();
    EXPECT_EQ(
        ui.messageTexts(),
        (QStringList{QStringLiteral("Error HolderNo=-1"),
                     QStringLiteral("Ошибка! Элемент списка истории не соответствует  ни одной позиции в "
                                    "справочнике!")}));
    EXPECT_EQ(treeChanges, 0);

    dialog.DeleteSelected();
    ASSERT_EQ(history.Count(), 1);
    EXPECT_EQ(ViewHistory::EntryText(history[0]), QStringLiteral("Другой"));
    dialog.DeleteAll();
    EXPECT_EQ(history.Count(), 0);
}
