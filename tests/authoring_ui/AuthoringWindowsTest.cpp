// The tree tools' windows offscreen: the node dialog's modes, the tree check tool over temporary
// folders, the inspection windows, and every control of each.

#include "authoring/ui/TfrmHeapSt.h"
#include "authoring/ui/TfrmNodeInfo.h"
#include "authoring/ui/TfrmNodeTool.h"
#include "authoring/ui/TfrmSSpiski.h"
#include "authoring/ui/TfrmSl.h"
#include "authoring/ui/TfrmTreeTool.h"
#include "foundation/TStringList.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/common/EveryControl.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestLists.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using TestLists::listOf;

namespace {

// Gives each test fresh globals, a temporary work folder and a five-line holder list. The windows
// under test read their input from the UGlVar globals and from the services, so both have to be
// filled before a window is built.
class AuthoringWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before the first widget is created.
        KordoTest::guiApp();
        // Must come before the assignments below, which it would otherwise undo. TearDown resets
        // again so that no selection or mode leaks into other tests.
        UGlVar::ResetForTests();
        UGlVar::AppRec.NodeToolLeft = 100;
        UGlVar::AppRec.NodeToolTop = 100;
        // The tree check tool looks for Kordo.slf and its Data folder here.
        UGlVar::AppRec.TreeWorkDir = dir.path();
        // The services get addresses, not copies: a test that changes holder or temp later changes
        // what the windows see.
        services->tree.SlHolder = &holder;
        services->tree.SlPaint = &paint;
        services->tree.SlTemp = &temp;
    }
    void TearDown() override { UGlVar::ResetForTests(); }

    // Puts the node at holderNo into the global selection, as the dialogs expect to find it. The
    // index must lie inside the list and the line must have all seven fields, because the parts
    // are read without a check.
    void select(int holderNo) {
        KordoType::TNodeRec r;
        const QStringList f = holder[holderNo].split('|');
        UGlVar::TTreeRec& t = UGlVar::TreeRec;
        t.Selected = true;
        t.SelNodeHolderNo = holderNo;
        t.SelNodeLevel = f[0].toInt();
        t.SelNodeKind = f[1].toInt();
        t.SelNodeFile = f[2];
        t.SelNodeKodTNVED = f[3];
        t.SelNodeKodDEI = f[4];
        t.SelNodeNodeID = f[5].toInt();
        t.SelNodeText = f[6];
    }

    // Records messages and questions in place of real dialogs, and returns the answers queued with
    // answerNext.
    platform::ui::ScriptedUi ui;
    QTemporaryDir dir;
    // The index of a line is its holder number and its identifier is one more, so the two can't be
    // mixed up unnoticed. The levels 1, 2, 2, 3, 1 form two top-level nodes, with "Позиция" under
    // "Группа".
    TStringList holder =
        listOf({"1|1||||1|Корень", "2|3|RQ000001.htm|||2|Документ", "2|4|RQ000002.htm|0101|796|3|Группа",
                "3|10|RQ000003.htm|0101210000|796|4|Позиция", "1|2|RQ000004.htm|||5|Исключённый"});
    // Holds the texts of just the two top-level lines, as in a fully collapsed tree.
    TStringList paint = listOf({"Корень", "Исключённый"});
    TStringList temp;
    // Declared after the lists it points to, so the fixture releases its share before they are
    // destroyed.
    std::shared_ptr<MainWindowServices> services = std::make_shared<MainWindowServices>();
};

} // namespace

TEST_F(AuthoringWindows, NodeDialogModesAndCaptions) {
    select(2);
    struct Case {
        UGlVar::TBuildMode mode;
        const char* caption;
        bool levelEnabled;
    };
    // Only the insert mode locks the level. Two of the modes share a caption, so the caption alone
    // doesn't tell which mode is on.
    const Case cases[] = {
        {UGlVar::bmInsertNode, "Вставка узла", false},
        {UGlVar::bmInsertChildNode, "Окно редактирования узлов дерева", true},
        {UGlVar::bmEdit, "Редактирование узла", true},
        {UGlVar::bmNodeUpDown, "Окно редактирования узлов дерева", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Set before the dialog is built, since caption and enabled fields depend on the mode.
        UGlVar::BuildMode = c.mode;
        TfrmNodeTool dlg(nullptr, {});
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dlg.edLevel->isEnabled(), c.levelEnabled);
        // A new node starts as a copy of the selected one.
        EXPECT_EQ(dlg.edLevel->text(), "2");
        EXPECT_EQ(dlg.edKind->text(), "4");
        EXPECT_EQ(dlg.edFile->text(), "RQ000002.htm");
        EXPECT_EQ(dlg.edKodTNVED->text(), "0101");
        EXPECT_EQ(dlg.edKodDEI->text(), "796");
        EXPECT_EQ(dlg.edNodeID->text(), "3");
        EXPECT_EQ(dlg.edText->toPlainText(), "Группа");
        EXPECT_EQ(dlg.lbStatus->text(), "Выбран");
        EXPECT_TRUE(dlg.lbEdIzm->text().isEmpty());
        // Thirteen entries give the indexes 0 to 12; the chosen index itself becomes the kind, as
        // the next test shows with 11.
        EXPECT_EQ(dlg.cmbxKind->count(), 13);
        EXPECT_EQ(dlg.edFileFilter->text(), "*.htm");
        EXPECT_EQ(dlg.UpDown1->minimum(), 1);
        EXPECT_EQ(dlg.UpDown1->maximum(), 99);
        dlg.reject();
    }
}

TEST_F(AuthoringWindows, NodeDialogConfirmsOnlyNumbers) {
    select(1);
    UGlVar::BuildMode = UGlVar::bmEdit;
    TfrmNodeTool dlg(nullptr, {});
    dlg.show();
    dlg.cmbxKind->setCurrentIndex(11);
    // setCurrentIndex changes the box without emitting activated, which Qt keeps for a user's
    // choice, so the test sends it by hand.
    emit dlg.cmbxKind->activated(11);
    EXPECT_EQ(dlg.edKind->text(), "11");
    dlg.edNodeID->setText("x1");
    dlg.Button1->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Error input data!"});
    EXPECT_TRUE(dlg.isVisible());
    // QDialog::Rejected is also 0, so this alone doesn't prove that the dialog is still open; the
    // visibility check before it does.
    EXPECT_EQ(dlg.result(), 0);

    dlg.edNodeID->setText("42");
    // A holder node takes one line, so line breaks are dropped on confirmation. Nothing replaces
    // them, and the two words run together as "Двестроки".
    dlg.edText->setPlainText("Две\r\nстроки\n");
    dlg.Button1->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The dialog hands its result over in this global record. Fields the user left alone keep the
    // values of the selected node, such as the file name.
    const KordoType::TNodeRec& e = UGlVar::EditNodeRec;
    EXPECT_EQ(e.Level, 2);
    EXPECT_EQ(e.Kind, 11);
    EXPECT_EQ(e.FileName, "RQ000001.htm");
    EXPECT_EQ(e.NodeID, 42);
    EXPECT_EQ(e.Text, "Двестроки");
    // Its place is kept for the next dialog.
    EXPECT_EQ(UGlVar::AppRec.NodeToolLeft, dlg.geometry().x());

    // In the move mode "Выполнить" does nothing.
    UGlVar::BuildMode = UGlVar::bmNodeUpDown;
    // A second dialog is needed to try the other mode from the start.
    TfrmNodeTool moving(nullptr, {});
    moving.show();
    moving.Button1->click();
    EXPECT_TRUE(moving.isVisible());
}

TEST_F(AuthoringWindows, TreeCheckToolOverTemporaryFolders) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Data"));
    // The name differs from the tree's "RQ000001.htm" only in letter case, which must not make the
    // file missing.
    ASSERT_TRUE(KordoTest::writeFile(dir.filePath("Data/rq000001.HTM"), "x"));
    ASSERT_TRUE(KordoTest::writeFile(dir.filePath("Data/RQ000003.htm"), "x"));
    // The working copy in UTF-8 with a byte-order mark, the earlier version in Windows-1251.
    ASSERT_TRUE(KordoTest::writeFile(dir.filePath("Kordo.slf"),
                                     "\xEF\xBB\xBF"
                                     "1|1|RQ000009.htm|||1|Папка\r\n2|2|RQ000002.htm|||2|Старый\r\n"));
    // With no byte-order mark the file has to be read as Windows-1251, otherwise the removed line
    // expected below would not match.
    ASSERT_TRUE(KordoTest::writeFile(dir.filePath("old.slf"),
                                     Ansi::Encode1251("1|1||||1|Корень\r\n2|3|x.htm|||9|Удалённый\r\n")));
    // Neither the holder list nor the two version files hold a terminal line, so the check can
    // only find this one.
    temp = listOf({"1000|1000|1000|1000|1000|1000|1000"});

    TfrmTreeTool tool(services, nullptr);
    tool.show();
    EXPECT_EQ(tool.windowTitle(), "TreeTool");
    tool.edFile1->setText(dir.filePath("old.slf"));
    tool.edFile2->setText(dir.filePath("Kordo.slf"));
    // The answer must be queued before the click, because the question is asked while the click is
    // being handled.
    ui.answerNext(true);
    tool.SpeedButton25->click();
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].caption, "КОРДО");
    EXPECT_EQ(ui.asked[0].options.defaultButton, platform::ui::YesNoOptions::Answer::No);
    QStringList lines;
    for (int i = 0; i < tool.lbxSl->count(); ++i)
        lines << tool.lbxSl->item(i)->text();
    // The line counts of the earlier version and the working copy.
    EXPECT_TRUE(lines.contains("2 / 2"));
    EXPECT_TRUE(lines.contains("2|3|x.htm|||9|Удалённый"));
    // Only the file whose name the data folder lacks, in any letter case.
    EXPECT_TRUE(lines.contains("2  Tip=4   RQ000002.htm    Группа"));
    // The only kind 3 line refers to RQ000001.htm, which the folder has under another letter case.
    EXPECT_FALSE(lines.join('\n').contains("Tip=3"));
    EXPECT_TRUE(lines.contains("4  Tip=2   RQ000004.htm    Исключённый"));
    EXPECT_TRUE(lines.contains("Завершающая строка присутствует в дереве."));
    EXPECT_EQ(tool.PrBar->value(), 0);

    // The working copy: files missing from the data folder, excluded documents, folders cleared.
    ui.clear();
    tool.RxSpeedButton3->click();
    // Three heading lines plus one for each missing file, RQ000009.htm and RQ000002.htm. The first
    // result is therefore item 3, and a folder's file counts as well as a document's.
    EXPECT_EQ(tool.lbxSl->count(), 5);
    EXPECT_EQ(tool.lbxSl->item(3)->text(), "1 - 0   Tip=1   RQ000009.htm    Папка");
    EXPECT_EQ(ui.messageTexts(), QStringList{"Готово!"});
    // The answer "no" gives rows with the file name and the node text instead of bare names.
    ui.answerNext(false);
    tool.RxSpeedButton7->click();
    ASSERT_EQ(tool.lbxSl->count(), 1);
    EXPECT_EQ(tool.lbxSl->item(0)->text(), "RQ000002.htm   -   Старый");
    tool.RxSpeedButton2->click();
    // Written to a new file name, with the byte-order mark and CRLF line ends. Just the folder
    // line has lost its file name; the excluded document keeps its own.
    EXPECT_EQ(KordoTest::readFile(dir.filePath("Kordo_New.slf")),
              QByteArray("\xEF\xBB\xBF") +
                  QString("1|1||||1|Папка\r\n2|2|RQ000002.htm|||2|Старый\r\n").toUtf8());

    // A click on a result line shows it below; "Закрыть" only hides the window.
    tool.lbxSl->addItem("строка");
    emit tool.lbxSl->itemClicked(tool.lbxSl->item(tool.lbxSl->count() - 1));
    EXPECT_EQ(tool.edlbx->text(), "строка");
    tool.Button2->click();
    EXPECT_FALSE(tool.isVisible());
    // The added row is still there, as hiding the window neither destroys it nor empties its list.
    EXPECT_EQ(tool.lbxSl->count(), 1);
}

TEST_F(AuthoringWindows, TreeCheckToolWithoutWorkingCopySaysSoAndFinishes) {
    TfrmTreeTool tool(services, nullptr);
    tool.RxSpeedButton3->click();
    // The closing message comes even when the file could not be read. The path is built through
    // QDir so that its separators match the tool's.
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{"Файл " + QDir(dir.path()).filePath("Kordo.slf") + " не найден!", "Готово!"}));
}

TEST_F(AuthoringWindows, TreeCheckToolSearchAndOutline) {
    TfrmTreeTool tool(services, nullptr);
    tool.edKind->setText("10");
    tool.SpeedButton5->click();
    EXPECT_EQ(tool.edCurrHolderNo->text(), "3");
    EXPECT_EQ(tool.edText->toPlainText(), "Позиция");
    EXPECT_EQ(tool.edKodTNVED->text(), "0101210000");
    // A next-search starts after the last hit and never wraps around.
    tool.SpeedButton13->click();
    EXPECT_EQ(tool.edCurrHolderNo->text(), "3");
    tool.edKind->setText("десять");
    tool.SpeedButton5->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Error input data!"});
    tool.edHolderNo->setText("99");
    tool.SpeedButton6->click();
    // Valid indexes are 0 to 4, so 99 leaves the shown node unchanged, while 4 below is the last
    // that works.
    EXPECT_EQ(tool.edCurrHolderNo->text(), "3");
    tool.edHolderNo->setText("4");
    tool.SpeedButton6->click();
    EXPECT_EQ(tool.edFile->text(), "RQ000004.htm");
    tool.SpeedButton12->click();
    EXPECT_TRUE(tool.edFile->text().isEmpty());

    EXPECT_EQ(tool.LoadTreeFromSlHolder(), 5);
    ASSERT_EQ(tool.Tv->topLevelItemCount(), 2);
    EXPECT_EQ(tool.Tv->topLevelItem(0)->childCount(), 2);
    // "Группа" is the second child of the first root, and "Позиция" its only child: the parents
    // come from the levels alone.
    EXPECT_EQ(tool.Tv->topLevelItem(0)->child(1)->child(0)->text(0), "Позиция");

    tool.edSearch->setText("RQ000002.htm");
    tool.SpeedButton24->click();
    tool.SpeedButton24->click();
    // Each search adds its rows below the earlier ones, so the same search run twice gives two
    // equal rows.
    EXPECT_EQ(tool.lbxSl->count(), 2);
    EXPECT_EQ(tool.lbxSl->item(0)->text(), "RQ000002.htm  -  Группа");
}

TEST_F(AuthoringWindows, InspectionWindows) {
    UGlVar::NodeRec.Text = "Группа";
    UGlVar::NodeRec.Level = 2;
    UGlVar::NodeRec.HolderNo = 2;
    UGlVar::NodeRec.PaintNo = 7;
    UGlVar::NodeRec.Kind = 4;
    UGlVar::NodeRec.Expanded = true;
    UGlVar::NodeRec.FileName = "RQ000002.htm";
    // The labels are read from NodeRec, which therefore has to be filled before the window is
    // built.
    TfrmNodeInfo info(nullptr);
    EXPECT_EQ(info.windowTitle(), "Информация об узле");
    EXPECT_EQ(info.lbLevel->text(), "Уровень: 2");
    EXPECT_EQ(info.lbHolderNo->text(), "HolderNo: 2");
    EXPECT_EQ(info.lbPaintNo->text(), "PaintNo: 7");
    EXPECT_EQ(info.lbKind->text(), "Тип: 4");
    EXPECT_EQ(info.lbState->text(), "Состояние: Открыт");
    EXPECT_EQ(info.lbFile->text(), "Файл: RQ000002.htm");

    TfrmSSpiski lists(nullptr, &holder, &paint);
    lists.btnSlPaint->click();
    EXPECT_EQ(lists.ListBox1->count(), 2);
    EXPECT_EQ(lists.StatusBar1Panel0->text(), "2");
    lists.btnSlHolder->click();
    EXPECT_EQ(lists.StatusBar1Panel0->text(), "5");

    // The neighbour lines reach as far as the list does.
    EXPECT_EQ(TfrmSl::NeighbourLines(holder, 1),
              (QStringList{"0 - 1|1||||1|Корень", "1 - 2|3|RQ000001.htm|||2|Документ",
                           "2 - 2|4|RQ000002.htm|0101|796|3|Группа",
                           "3 - 3|10|RQ000003.htm|0101210000|796|4|Позиция",
                           "4 - 1|2|RQ000004.htm|||5|Исключённый"}));
    EXPECT_TRUE(TfrmSl::NeighbourLines(holder, -1).isEmpty());
    TfrmSl sl(nullptr, holder, 4);
    emit sl.ListBox1->itemClicked(sl.ListBox1->item(0));
    EXPECT_EQ(sl.Memo1->toPlainText(), "0 - 1|1||||1|Корень");

    TfrmHeapSt heap(nullptr);
    EXPECT_EQ(heap.windowTitle(), "Состояние памяти");
    EXPECT_TRUE(heap.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(heap.StringGrid1->rowCount(), 9);
    EXPECT_EQ(heap.StringGrid1->columnWidth(0), 310);
    EXPECT_EQ(heap.StringGrid1->item(0, 0)->text(), "Доступное адресное пространство");
    EXPECT_EQ(heap.StringGrid1->item(8, 0)->text(), "Используется менеджером");
    // The figure depends on the machine, so the test asks only that the cell is filled.
    EXPECT_FALSE(heap.StringGrid1->item(2, 1)->text().isEmpty());
}

// The debug windows on a small screen: the tree tool fits 1024 x 768 with its close button, and
// the memory window, which stays on top, keeps clear of the main window's menu and toolbar.
TEST_F(AuthoringWindows, DebugWindowsFitASmallScreenAndCoverNoMenu) {
    TfrmTreeTool tool(services, nullptr);
    const QSize least = tool.minimumSizeHint();
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 768 - 60); // room for a title bar and a panel
    tool.show();
    // Lets pending layout and show events run, so that the geometry read next is the final one.
    QApplication::processEvents();
    // The button's position is relative to its own parent, so it is mapped to the window before
    // the comparison.
    EXPECT_TRUE(tool.rect().contains(QRect(tool.Button2->mapTo(&tool, QPoint(0, 0)), tool.Button2->size())));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow owner;
    owner.menuBar()->addMenu(QStringLiteral("Файл"));
    owner.addToolBar(QStringLiteral("Панель"))->addAction(QStringLiteral("Калькулятор"));
    owner.setCentralWidget(new QWidget);
    // The owner fills the whole available area, so the memory window can't avoid the menu by
    // standing beside it.
    owner.setGeometry(area);
    owner.show();
    QApplication::processEvents();
    TfrmHeapSt heap(&owner);
    heap.show();
    QApplication::processEvents();
    // From the top left corner of the window's contents down to the central widget, which covers
    // the menu bar and the toolbar.
    const QRect menuAndTools(owner.mapToGlobal(QPoint(0, 0)),
                             QSize(owner.width(), owner.centralWidget()->y()));
    EXPECT_FALSE(heap.frameGeometry().intersects(menuAndTools)) << heap.frameGeometry().y();
    EXPECT_TRUE(area.contains(heap.frameGeometry()));
}

TEST_F(AuthoringWindows, EveryControlOfEachWindow) {
    select(2);
    // A control may write to a relative path; that then lands in the temporary folder.
    QDir::setCurrent(dir.path());
    std::unique_ptr<QWidget> w;
    // Owns one window at a time. Making another destroys the one before it, so a pointer returned
    // earlier is no longer valid after the next call.
    auto keep = [&](QWidget* made) {
        w.reset(made);
        made->show();
        return made;
    };
    UGlVar::BuildMode = UGlVar::bmEdit;
    KordoTest::UseEveryControl([&] { return keep(new TfrmNodeTool(nullptr, {})); }, ui);
    KordoTest::UseEveryControl([&] { return keep(new TfrmTreeTool(services, nullptr)); }, ui);
    KordoTest::UseEveryControl([&] { return keep(new TfrmSSpiski(nullptr, &holder, &paint)); }, ui);
    KordoTest::UseEveryControl([&] { return keep(new TfrmNodeInfo(nullptr)); }, ui);
    KordoTest::UseEveryControl([&] { return keep(new TfrmSl(nullptr, holder, 2)); }, ui);
    KordoTest::UseEveryControl([&] { return keep(new TfrmHeapSt(nullptr)); }, ui);
    // Destroys the last window while the lists it was given still exist.
    w.reset();
}
