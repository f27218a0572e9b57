// The recycling-fee dialog: the number of base amounts it gives for each way of
// closing it.

#include "calculator/ScriptedCalculatorDialogs.h"
#include "calculator/ui/CalculatorFormDialogs.h"
#include "calculator/ui/TfrmAvtoUtilSbor.h"
#include "tests/common/TestApp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(AvtoUtilSborDialog, ShowsTheBaseAmountAndTheCode) {
    KordoTest::guiApp();
    TfrmAvtoUtilSbor form(340000, "8703 23 198 1");
    EXPECT_EQ(form.windowTitle(), "Утилизационный сбор за авто");
    // The amount is written without digit grouping, and the code below it keeps the spaces it was
    // passed with.
    EXPECT_EQ(form.lbBRV->text(), "Базовая расчётная величина на дату расчёта=340000 сум");
    EXPECT_EQ(form.lbTovar->text(), "Код товара 8703 23 198 1");
    EXPECT_EQ(form.btnDo->text(), "Подтвердить");
    EXPECT_EQ(form.btnCancel->text(), "Отменить");
}

TEST(AvtoUtilSborDialog, TypedEntriesAndTheWaysToClose) {
    KordoTest::guiApp();
    struct Case {
        const char* typed;
        const char* kept; // what the key filter lets through
        double kolBRV;
    } cases[] = {
        {"12", "12", 12},    {"1.5", "1.5", 1.5}, // a dot before the decimals
        {"0,3", "0,3", 0.3},                      // a comma before the decimals
        {"1a2", "12", 12},                        // letters are dropped
        {"5%", "5%", 0},                          // kept by the filter, but no number
        {"", "", 0},
    };
    // Each case gets a new dialog, so no text or result carries over from the one before.
    for (const Case& c : cases) {
        TfrmAvtoUtilSbor form(340000, "8703231981");
        // The text goes in as key presses because setText would send none and so pass by the key
        // filter.
        QTest::keyClicks(form.edValue, QString::fromUtf8(c.typed));
        EXPECT_EQ(form.edValue->text(), QString::fromUtf8(c.kept)) << c.typed;
        form.btnDo->click();
        // Confirming closes with 1 even when the entry is empty or no number; KolBRV is then 0, so
        // a result of 1 does not promise a usable figure.
        EXPECT_EQ(form.result(), 1);
        EXPECT_DOUBLE_EQ(form.KolBRV(), c.kolBRV) << c.typed;
    }
    TfrmAvtoUtilSbor cancelled(340000, "8703231981");
    QTest::keyClicks(cancelled.edValue, "12");
    cancelled.btnCancel->click();
    // Cancelling gives 2, not QDialog::Rejected, which is 0, and the typed 12 is dropped.
    EXPECT_EQ(cancelled.result(), 2);
    EXPECT_EQ(cancelled.KolBRV(), 0);
    // Closing by the title bar (or Escape) is "Отменить".
    TfrmAvtoUtilSbor closed(340000, "8703231981");
    // Shown first because QDialog's own close handling rejects only a visible dialog.
    closed.show();
    QTest::keyClicks(closed.edValue, "12");
    closed.close();
    EXPECT_EQ(closed.result(), 2);
    EXPECT_EQ(closed.KolBRV(), 0);
    // Called without a window: a negative entry reads as 0, not as -3.
    EXPECT_DOUBLE_EQ(TfrmAvtoUtilSbor::ReadKolBRV("-3"), 0);
}

TEST(AvtoUtilSborDialog, FormDialogsAnswerThroughTheInterface) {
    KordoTest::guiApp();
    KordoCalculator::CalculatorFormDialogs dialogs;
    CalculatorDialogs::setDialogs(&dialogs);
    const auto answer = [](const char* typed, bool confirm) {
        // The question below blocks in the dialog's own event loop, so the answer is queued
        // beforehand and runs inside that loop, once the dialog is the active modal widget.
        QTimer::singleShot(0, [typed, confirm] {
            auto* form = qobject_cast<TfrmAvtoUtilSbor*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            QTest::keyClicks(form->edValue, typed);
            (confirm ? form->btnDo : form->btnCancel)->click();
        });
        return CalculatorDialogs::dialogs().AskAvtoUtilSbor({340000, "8703231981"});
    };
    EXPECT_EQ(answer("30", true), std::optional<double>(30));
    // Through the interface a cancel is an empty optional, whereas the form itself reports 0.
    EXPECT_FALSE(answer("30", false).has_value());
    // The registered object is a local of this test, so the pointer is taken back before it goes
    // out of scope.
    CalculatorDialogs::setDialogs(nullptr);
}
