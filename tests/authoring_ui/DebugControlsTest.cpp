// The tree tools in the main window on the demonstration data: the debug controls that the
// installer fills, hidden without debug mode, and the editing commands on the holder list.

#include "foundation/CustVars.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/UGlVar.h"
#include "tests/authoring_ui/TreeToolsTest.h"
#include "tests/common/EveryControl.h"
#include "tests/common/QStringPrinter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using DebugControls = KordoTest::TreeToolsTest;

} // namespace

TEST_F(DebugControls, HiddenWithoutDebugMode) {
    startWithTools(false);
    EXPECT_FALSE(frm->pnlTreeTools->isVisible());
    // A QMenu itself is visible only while it is popped up, so whether the menu is offered is read
    // from its action.
    EXPECT_FALSE(frm->findChild<QMenu*>("mnDebug")->menuAction()->isVisible());
    EXPECT_FALSE(frm->findChild<QMenu*>("mnOperations")->menuAction()->isVisible());
    EXPECT_FALSE(act("miUpdateTree")->isVisible());
    // The installer filled them all the same.
    EXPECT_TRUE(act("btnAddNode"));
    EXPECT_TRUE(act("miSpiski"));
}

TEST_F(DebugControls, ShownInDebugModeWithTheirHints) {
    startWithTools(true);
    EXPECT_TRUE(frm->pnlTreeTools->isVisible());
    EXPECT_TRUE(frm->findChild<QMenu*>("mnDebug")->menuAction()->isVisible());
    EXPECT_TRUE(act("miUpdateTree")->isVisible());
    EXPECT_EQ(act("btnDelNode")->toolTip(), "Удалить текущий узел");
    EXPECT_EQ(act("SpeedButton16")->toolTip(), "Вставить узел за текущим узлом");
    EXPECT_EQ(act("SpeedButton8")->text(), "T");
    auto* id = frm->findChild<QLineEdit*>("edSearchID");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), "Поиск ID");
    QStringList debugItems;
    // Separators carry no text and would put empty strings into the compared list.
    for (QAction* a : frm->findChild<QMenu*>("mnDebug")->actions())
        if (!a->isSeparator())
            debugItems << a->text();
    EXPECT_EQ(debugItems, (QStringList{"Сохранить список SlHolder в файле", "Загрузить список из файла",
                                       "TEST", "SlPaint.Count", "Показать корневого родителя узла",
                                       "Показать родителя узла", "Показать всех родителей узла", "Информация",
                                       "Показать сводную информацию об узле", "Показать списки"}));
}

TEST_F(DebugControls, DeleteRebuildsTheIndexListsAndRows) {
    startWithTools(true);
    const int before = frm->Tree.SlHolder.Count();
    // The folder and its six lines make the seven reported as deleted, and the holder count must
    // fall by the same seven.
    const int h = selectId(1010); // a folder with six lines below it
    ui.clear();
    act("btnDelNode")->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Удалено - 7 узлов"});
    EXPECT_EQ(frm->Tree.SlHolder.Count(), before - 7);
    // Identifier 1014 belongs to a node inside the deleted folder, so the lookup has to forget the
    // children too.
    EXPECT_EQ(frm->Tree.FindHolderNoByNodeIDInSlHolder(1014), -1);
    expectConsistentTree();
    // The line before the deleted node is the selection now.
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, h - 1);
    // The goods-code section moved up with the lines.
    EXPECT_EQ(idAt(CustVars::TNVED10StartNo), 7000);
}

TEST_F(DebugControls, CutAndPasteMovesANode) {
    startWithTools(true);
    const int before = frm->Tree.SlHolder.Count();
    selectId(1012);
    ui.clear();
    act("SpeedButton11")->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Скопировано - 1 элементов"});
    selectId(1001);
    ui.clear();
    act("SpeedButton10")->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Вставлено - 1элементов"});
    // One line is added and one removed, so a move leaves the count as it was.
    EXPECT_EQ(frm->Tree.SlHolder.Count(), before);
    const int moved = frm->Tree.FindHolderNoByNodeIDInSlHolder(1012);
    // Both indexes are looked up after the paste, since moving a line can shift the target as
    // well. The node lands directly below 1001, and its stored level is rewritten to 3.
    EXPECT_EQ(moved, frm->Tree.FindHolderNoByNodeIDInSlHolder(1001) + 1);
    EXPECT_EQ(KordoFun::GetNodeLevel(frm->Tree.SlHolder[moved]), 3);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, moved);
    expectConsistentTree();

    // The buffer is a copy now: pasting again adds a second line and deletes nothing.
    act("SpeedButton16")->trigger();
    EXPECT_EQ(frm->Tree.SlHolder.Count(), before + 1);
    expectConsistentTree();

    // A cut pasted into its own subtree is refused.
    selectId(1010);
    act("SpeedButton11")->trigger();
    // 1014 lies inside the folder 1010 that was just cut. Pasting there would hang the folder
    // under itself, so nothing is inserted and the cut lines stay in the list.
    selectId(1014);
    ui.clear();
    act("SpeedButton10")->trigger();
    EXPECT_EQ(ui.messageTexts(), (QStringList{"Ошибка при вставке узла!", "Вставлено - 0элементов"}));
    EXPECT_EQ(frm->Tree.SlHolder.Count(), before + 1);
}

TEST_F(DebugControls, CommandsWithoutSelectionDoNothing) {
    startWithTools(true);
    const QStringList lines = frm->Tree.SlHolder.ToQStringList();
    // Clears only the global selection; the commands have to check it themselves before they touch
    // the list.
    UGlVar::ClearTreeRecForSelNodeInfo();
    ui.clear();
    for (const char* name : {"btnAddNode", "btnAddChildNode", "btnDelNode", "SpeedButton12", "SpeedButton9",
                             "SpeedButton11", "SpeedButton5", "SpeedButton6", "SpeedButton19"})
        act(name)->trigger();
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
    EXPECT_EQ(frm->Tree.SlHolder.ToQStringList(), lines);
}

TEST_F(DebugControls, SaveKeepsABackupAndLoadKeepsTheListWhenTheFileIsMissing) {
    startWithTools(true);
    ui.clear();
    act("btnLoadSlHolderFromFile")->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Файл " + file("Kordo.slf") + " не найден!"});
    // A failed load must not empty the list first: the demonstration lines are all still expected
    // here.
    EXPECT_GT(frm->Tree.SlHolder.Count(), 50);

    act("SpeedButton13")->trigger();
    const QByteArray first = KordoTest::readFile(file("Kordo.slf"));
    ASSERT_TRUE(first.startsWith("\xEF\xBB\xBF"));
    // The first save finds no earlier file, so there is nothing to back up.
    EXPECT_FALSE(QFile::exists(file("12-0--0.bck")));
    // The backup is named after the time without leading zeros: 09:05:07 gives "9-5--7.bck".
    // Fixing the clock makes the name predictable.
    ui.setNow(QDateTime(QDate::currentDate(), QTime(9, 5, 7)));
    selectId(102);
    act("btnDelNode")->trigger();
    act("SpeedButton13")->trigger();
    // The backup holds the bytes of the file that was replaced, not those of the list being saved.
    EXPECT_EQ(KordoTest::readFile(file("9-5--7.bck")), first);
    EXPECT_NE(KordoTest::readFile(file("Kordo.slf")), first);

    // Reading the saved file back gives the list as it is.
    const QStringList saved = frm->Tree.SlHolder.ToQStringList();
    // Deleting one more node makes the list differ from the file, so the comparison below proves
    // that loading really replaced it.
    selectId(101);
    act("btnDelNode")->trigger();
    act("btnLoadSlHolderFromFile")->trigger();
    EXPECT_EQ(frm->Tree.SlHolder.ToQStringList(), saved);
    expectConsistentTree();
}

TEST_F(DebugControls, EveryControlOfTheMainWindowInDebugMode) {
    QDir::setCurrent(home.path());
    UGlVar::DebugMode = true;
    KordoTest::UseEveryControl(
        [this]() -> QWidget* {
            // The window is reused while it is open and rebuilt once a control has closed it. The
            // old one is destroyed before its successor starts, and 1012 is selected again so that
            // the node commands have something to act on.
            if (!frm || frm->isHidden()) {
                frm.reset();
                startWithTools(true);
                selectId(1012);
            }
            return frm.get();
        },
        ui);
}
