// The code-choice dialog (its grid, the close rule and the choice) and the code-correspondence
// window (lookup, history file, search and list buttons).

#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/TariffTables.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/ui/codes/TfrmOpShowSubst.h"
#include "tariff/ui/dialogs/QtTariffDialogs.h"
#include "tariff/ui/dialogs/TfrmSubstCode.h"
#include "tests/common/ProgramFolder.h"
#include "tests/common/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Both candidates share their first code and differ in the second code and the rate, so a test can
// tell which one was chosen. The grid has a heading row on top: candidate 0 is in row 1 and
// candidate 1 in row 2.
TariffDialogs::SubstCodeRequest twoCandidates() {
    TariffDialogs::SubstCodeRequest r;
    r.Candidates.push_back({"0302499001", "0302499000", "10 %", "без акциза"});
    r.Candidates.push_back({"0302499001", "0302490000", "15 %", "без акциза"});
    return r;
}

// Sends the key straight to the widget, which needs no focus, and returns once it has been
// handled.
void pressKey(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The tests share the program's global variables, so these are reset before and after each one.
// The scripted ui records messages and gives the prepared answers, so no real message box stops a
// test.
class SubstForms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KordoTest::guiApp(); }
    void SetUp() override { CustVars::ResetForTests(); }
    void TearDown() override { CustVars::ResetForTests(); }
    platform::ui::ScriptedUi ui;
};

} // namespace

TEST_F(SubstForms, CodeChoiceGridAndItsCloseRule) {
    TfrmSubstCode dlg(twoCandidates());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Выберите кож соответствия");
    // One heading row and two candidates.
    EXPECT_EQ(dlg.gridMatch->rowCount(), 3);
    EXPECT_EQ(dlg.gridMatch->columnCount(), 9);
    EXPECT_EQ(dlg.gridMatch->item(0, 1)->text(), "Код 2022");
    EXPECT_EQ(dlg.gridMatch->item(2, 0)->text(), "2");
    EXPECT_EQ(dlg.gridMatch->item(2, 1)->text(), dlg.gridMatch->item(2, 3)->text());
    EXPECT_EQ(dlg.gridMatch->item(2, 4)->text(), "15 %");
    // The first candidate is selected from the start. The row is kept outside the dialog and
    // follows the grid's current cell.
    EXPECT_EQ(SubstCode::gridMatchSelectedRow, 1);
    EXPECT_TRUE(dlg.mmInfo->toPlainText().startsWith("При принятии нового ТНВЭД"));

    // The heading row: the button says so and the dialog stays.
    dlg.gridMatch->setCurrentCell(0, 2);
    EXPECT_EQ(SubstCode::gridMatchSelectedRow, 0);
    dlg.btnSel->click();
    EXPECT_TRUE(dlg.isVisible());
    // Messages add up through this test: one from the button here, then one each from Escape and
    // the close box, which makes three.
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].contains("Вы должны обязательно указать"));
    // Escape and the close box are refused with the other message.
    pressKey(dlg.gridMatch, Qt::Key_Escape);
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(ui.messageTexts().size(), 3);
    EXPECT_TRUE(ui.messageTexts()[2].contains("Выберите в сетке данных код"));
    // Enter on the second candidate chooses it.
    dlg.gridMatch->setCurrentCell(2, 0);
    pressKey(dlg.gridMatch, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), 1);
    // Grid row 2 less the heading row gives index 1.
    EXPECT_EQ(dlg.ChosenIndex(), 1);
    EXPECT_FALSE(dlg.isVisible());
    dlg.grab(); // paints every row kind without fault
}

TEST_F(SubstForms, TheProgramsDialogAnswersWithTheChosenIndex) {
    KordoTariff::QtTariffDialogs dialogs;
    // Queued first, because SelectSubstCode returns only after the dialog has closed.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmSubstCode*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->gridMatch->setCurrentCell(2, 1);
        dlg->btnSel->click();
    });
    const auto answer = dialogs.SelectSubstCode(twoCandidates());
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->Index, 1);
}

TEST_F(SubstForms, CorrespondenceWindowLooksUpAndKeepsItsHistory) {
    ProgramFolder home;
    // One code with two counterparts, so the lookup has to list more than the first match. The
    // tables are in place as long as this object lives.
    TariffTables::ScopedSubst tables({}, {{"2404990000", "2404900001"}, {"2404990000", "2404900002"}}, {});
    const QString file = TfrmOpShowSubst::HistoryPath();
    QString searched;
    {
        // No history file: empty list, no message.
        TfrmOpShowSubst frm([&](const QString& code, bool) {
            // Returning false means not found, which keeps the window open for the steps that
            // follow.
            searched = code;
            return false;
        });
        EXPECT_EQ(frm.edNewCode->text(), "2404990000");
        EXPECT_EQ(frm.lbxSubstCodes->count(), 0);
        EXPECT_TRUE(ui.messageTexts().isEmpty());
        // The spaces are dropped for the lookup, and the history receives the bare digits
        // 2404990000.
        frm.edNewCode->setText("2404 99 000 0");
        frm.btnShowSubstCodes->click();
        EXPECT_EQ(frm.mmSubstCodes->toPlainText(), "2404900001\n2404900002");
        EXPECT_EQ(frm.lbxSubstCodes->item(0)->text(), "2404990000");
        // The search passes the digits; not found keeps the window.
        frm.btnSearch->click();
        EXPECT_EQ(searched, "2404990000");
        // Text without a digit leaves no code to search for.
        frm.edNewCode->setText("abc");
        frm.btnSearch->click();
        EXPECT_EQ(ui.messageTexts().last(), "Не указан код ТНВЭД!");
        // History buttons.
        frm.lbxSubstCodes->insertItem(0, "1111111111");
        frm.lbxSubstCodes->clearSelection();
        frm.SpeedButton2->click();
        EXPECT_EQ(ui.messageTexts().last(), "Не выбран код из списка истории поисков кода ТНВЭД!");
        frm.lbxSubstCodes->setCurrentRow(0);
        frm.SpeedButton2->click();
        EXPECT_EQ(frm.lbxSubstCodes->count(), 1);
        frm.lbxSubstCodes->item(0)->setSelected(true);
        // Selecting an item in code does not emit itemClicked, so the signal is sent by hand.
        emit frm.lbxSubstCodes->itemClicked(frm.lbxSubstCodes->item(0));
        EXPECT_EQ(frm.edNewCode->text(), "2404990000");
        frm.reject();
    }
    // Written whole through a rename, UTF-8 with a BOM.
    EXPECT_EQ(ProgramFolder::read(file), QByteArray("\xEF\xBB\xBF") + "2404990000\r\n");
    {
        TfrmOpShowSubst frm({});
        ASSERT_EQ(frm.lbxSubstCodes->count(), 1);
        // The answer has to be prepared before the click, since the question is asked and answered
        // within it. A no keeps the list.
        ui.answerNext(false);
        frm.SpeedButton3->click();
        EXPECT_EQ(frm.lbxSubstCodes->count(), 1);
        ASSERT_FALSE(ui.asked.empty());
        EXPECT_EQ(ui.asked.back().caption, "КОРДО");
        ui.answerNext(true);
        frm.SpeedButton3->click();
        EXPECT_EQ(frm.lbxSubstCodes->count(), 0);
        frm.SpeedButton2->click();
        EXPECT_EQ(ui.messageTexts().last(), "Список истории поисков кода ТНВЭД пуст!");
        // A search that finds the code closes the window.
        TfrmOpShowSubst found([](const QString&, bool) { return true; });
        found.show();
        found.btnSearch->click();
        EXPECT_EQ(found.result(), QDialog::Accepted);
    }
}

TEST_F(SubstForms, AnUnreadableHistoryIsReportedAndNeverOverwritten) {
    ProgramFolder home;
    const QString file = TfrmOpShowSubst::HistoryPath();
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file should be cannot be read
    {
        TfrmOpShowSubst frm({});
        EXPECT_EQ(ui.messageTexts().size(), 1);
        // Gives the window something to save, so that closing it would write if the failed read
        // did not hold it back.
        frm.lbxSubstCodes->addItem("1234567890");
        frm.reject();
    }
    EXPECT_TRUE(QFileInfo(file).isDir());
    // Still the one message from opening: closing adds no second one.
    EXPECT_EQ(ui.messageTexts().size(), 1);
}
