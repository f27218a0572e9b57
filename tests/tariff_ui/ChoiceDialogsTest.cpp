// The rate choice, privilege choice and country information windows, driven offscreen.

#include "DictionaryTestBase.h"

#include "acts/ActData.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "tariff/dialogs/TariffDialogs.h"
#include "tariff/rates/SelLgota.h"
#include "tariff/ui/dialogs/QtTariffDialogs.h"
#include "tariff/ui/dialogs/TfrmSelLgota.h"
#include "tariff/ui/dialogs/TfrmSelRate.h"
#include "tariff/ui/goodscard/TfrmCountryInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

using TariffUiTest::DictionaryTest;

namespace {

// The blanks around the first line are deliberate: the list has to show it trimmed, as "15 %".
TariffDialogs::RateChoiceRequest twoDutyRates() {
    return {QStringLiteral("20"),
            QStringLiteral("8703231100"),
            QStringLiteral("1"),
            {QStringLiteral(" 15 % "), QStringLiteral("30 %, но не менее 3 Долл. США за Штука ")}};
}

// Setup goes from the base fixture to the globals and teardown runs the other way. The table
// replacements are dropped in TearDown so that they go even when an assertion ends the test early.
class ChoiceDialogs : public DictionaryTest {
protected:
    void SetUp() override {
        DictionaryTest::SetUp();
        CustVars::ResetForTests();
        UGlVar::ResetForTests();
    }
    void TearDown() override {
        acts::ClearTableReplacements();
        CustVars::ResetForTests();
        UGlVar::ResetForTests();
        DictionaryTest::TearDown();
    }
};

} // namespace

TEST_F(ChoiceDialogs, RateDialogListsTheRatesWithTheFirstSelectedAndEnterTakesIt) {
    TfrmSelRate dlg(twoDutyRates());
    EXPECT_EQ(dlg.windowTitle(), "Выберите ставку таможенной пошлины для товара №1 код 8703231100");
    ASSERT_EQ(dlg.lbxRate->count(), 2);
    EXPECT_EQ(dlg.lbxRate->item(0)->text(), "15 %");
    EXPECT_EQ(dlg.lbxRate->currentRow(), 0);
    // runModal runs the given actions while the dialog is open and returns the dialog's result
    // code. Enter is sent to the list itself, since that is where the user's focus matters.
    const int result = runModal(dlg, [&] { press(dlg.lbxRate, Qt::Key_Return); });
    EXPECT_EQ(result, TfrmSelRate::mrOk);
    // NoElem counts from 0, so the preselected first line answers 0.
    EXPECT_EQ(dlg.Answer().NoElem, 0);
    EXPECT_FALSE(dlg.Answer().UseThisRate);
    EXPECT_FALSE(dlg.Answer().NotCalcPay);
}

TEST_F(ChoiceDialogs, RateDialogSecondLineFixedOrRefusal) {
    {
        TfrmSelRate dlg(twoDutyRates());
        runModal(dlg, [&] {
            // The actions follow the user's order: choose the line, tick the box, then confirm,
            // because the button closes the dialog with the state it finds.
            dlg.lbxRate->setCurrentRow(1);
            dlg.cbxUseThisRate->setChecked(true);
            dlg.btnSel->click();
        });
        EXPECT_EQ(dlg.Answer().NoElem, 1);
        EXPECT_TRUE(dlg.Answer().UseThisRate);
    }
    {
        // Both boxes: only the refusal counts.
        TfrmSelRate dlg(twoDutyRates());
        runModal(dlg, [&] {
            dlg.cbxUseThisRate->setChecked(true);
            dlg.cbxNotCalcPay->setChecked(true);
            dlg.btnSel->click();
        });
        EXPECT_TRUE(dlg.Answer().NotCalcPay);
        EXPECT_FALSE(dlg.Answer().UseThisRate);
    }
}

TEST_F(ChoiceDialogs, RateDialogCaptionsAndLists) {
    // The count shows what the payment code does to the list. Code 27 lists its line, and code 20
    // without lines shows one error line instead. Codes 31 and 99 are given a line and still list
    // nothing.
    struct Case {
        const char* what;
        int lines;
        const char* caption;
        int count;
    } cases[] = {
        {"27", 1, "Выберите ставку таможенного акциза для товара №2 код 2203000100", 1},
        {"20", 0, "Выберите ставку таможенной пошлины для товара №2 код 2203000100", 1}, // the error line
        {"31", 1, "Выберите ставку 31 платежжа для товара №2 код 2203000100", 0},
        {"99", 1, "Выберите ставкудля товара №2 код 2203000100", 0},
    };
    for (const Case& c : cases) {
        TariffDialogs::RateChoiceRequest r{
            QString::fromLatin1(c.what), QStringLiteral("2203000100"), QStringLiteral("2"), {}};
        for (int i = 0; i < c.lines; ++i)
            r.Lines << QStringLiteral("10 %");
        TfrmSelRate dlg(r);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dlg.lbxRate->count(), c.count) << c.what;
    }
    TfrmSelRate empty({QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("1"), {}});
    // The error text is an ordinary list item, so a count of 1 does not prove that a rate exists.
    EXPECT_EQ(empty.lbxRate->item(0)->text(), "Ошибка приложения! Для данного кода ставок не обнаружено!");
}

TEST_F(ChoiceDialogs, RateDialogNeverTrapsTheUser) {
    {
        // The list keeps its selection.
        TfrmSelRate dlg(twoDutyRates());
        dlg.lbxRate->clearSelection();
        // Clearing the selection has no effect, so while the list has lines there is one to take.
        EXPECT_EQ(dlg.lbxRate->selectedItems().size(), 1);
        // The close box with a line selected closes and records nothing.
        const int result = runModal(dlg, [&] { dlg.close(); });
        EXPECT_NE(result, TfrmSelRate::mrOk);
        EXPECT_TRUE(ui.shown.empty());
    }
    {
        // No line at all: closing is refused with the message until the payment is declined.
        TfrmSelRate dlg({QStringLiteral("29"), QStringLiteral("1"), QStringLiteral("1"), {}});
        bool stillOpen = false;
        // Each of the first three attempts, the close box, Escape and the button, is refused with
        // one message, which gives the 3 expected below. Ticking the refusal box lifts the
        // condition, and the fourth attempt closes the window.
        const int result = runModal(dlg, [&] {
            dlg.close();
            press(dlg.lbxRate, Qt::Key_Escape);
            dlg.btnSel->click();
            // The state is saved here because the dialog is closed by the time runModal returns.
            stillOpen = dlg.isVisible();
            dlg.cbxNotCalcPay->setChecked(true);
            dlg.close();
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(ui.shown.size(), 3u);
        EXPECT_EQ(ui.messageTexts().value(0), "Не выбрана ставка!");
        EXPECT_NE(result, -1); // closed by the close box, not by the test
    }
}

TEST_F(ChoiceDialogs, ProgramDialogsAnswerThroughTheForms) {
    KordoTariff::InstallQtTariffDialogs();
    // SelectRate blocks until its dialog closes, so the actions are queued first. The timer fires
    // inside the dialog's own event loop, where the form is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmSelRate*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves this lambda alone, not the test, and it needs a lambda that
        // returns nothing.
        ASSERT_NE(dlg, nullptr);
        dlg->lbxRate->setCurrentRow(1);
        dlg->btnSel->click();
    });
    const auto answer = TariffDialogs::dialogs().SelectRate(twoDutyRates());
    // The forms are taken out before the assertion, because a failure there returns at once and
    // would leave them installed for the next test.
    TariffDialogs::setDialogs(nullptr);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->NoElem, 1);
}

namespace {

// The rows' leading numbers, 0 and 4, differ from their positions, 0 and 1, so a test can tell
// which of the two an answer carries.
TariffDialogs::LgotaRequest twoPrivileges() {
    TariffDialogs::LgotaRequest r;
    r.G32 = QStringLiteral("8703231100");
    r.G33 = QStringLiteral("8703 23 110 0");
    r.PayNo = QStringLiteral("20");
    r.Rows.push_back(
        {0, QStringLiteral("ПП-1 от 01.01.2024"), QStringLiteral("О мерах"), QStringLiteral("Льгота")});
    r.Rows.push_back(
        {4, QStringLiteral("ПП-2 от 02.02.2024"), QStringLiteral("О других"), QStringLiteral("Иная")});
    return r;
}

} // namespace

TEST_F(ChoiceDialogs, PrivilegeDialogAppliesTheSelectedRow) {
    TfrmSelLgota dlg;
    dlg.FillGridLgota(twoPrivileges());
    EXPECT_EQ(dlg.windowTitle(), "Выбор льготы");
    EXPECT_EQ(dlg.lbG32->text(), "8703231100");
    EXPECT_EQ(dlg.lbG33->text(), "8703 23 110 0");
    EXPECT_EQ(dlg.lbPayNo->text(), "20");
    // The grid's row 0 is the heading, so a privilege sits one row below its index in the request:
    // two privileges make three rows, and the initial selection is grid row 1.
    ASSERT_EQ(dlg.gridLgota->rowCount(), 3);
    EXPECT_EQ(dlg.gridLgota->item(0, 2)->text(), "Описание льготы");
    EXPECT_EQ(dlg.gridLgotaSelectedRow(), 1);
    EXPECT_FALSE(dlg.cbxSetPrefByLgotaDoc->isVisible());

    // The first click finds the heading row current, so it shows the message and leaves the dialog
    // open. The second finds grid row 2 and closes it.
    const int result = runModal(dlg, [&] {
        dlg.gridLgota->setCurrentCell(0, 1); // the heading row
        dlg.btnUseLgota->click();
        dlg.gridLgota->setCurrentCell(2, 0);
        // click() also emits clicked, which setChecked() would not, so a handler on either signal
        // runs.
        dlg.cbxIsShowAskLgotaWindow->click();
        dlg.btnUseLgota->click();
    });
    EXPECT_EQ(result, TfrmSelLgota::mrApplied);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Не выбрана льгота!\r\nУкажите строку льготы, которую вы хотите применить!");
    const auto answer = dlg.Answer();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->Apply);
    // This is the index in the request: grid row 2 less the heading. The row's own leading number
    // is 4.
    EXPECT_EQ(answer->Row, 1);
    EXPECT_TRUE(answer->DoNotAskAgain);
    EXPECT_FALSE(UGlVar::AppRec.IsShowAskLgotaWindow); // the click itself already said so
    EXPECT_TRUE(dlg.cbxSetPrefByLgotaDoc->isChecked());
}

// The designed columns are wider than a small screen: the dialog fits the screen with both buttons
// in view, the columns share the grid's width and a long description makes its row taller.
TEST_F(ChoiceDialogs, PrivilegeDialogFitsTheScreenWithBothButtons) {
    TariffDialogs::LgotaRequest request = twoPrivileges();
    // The sentence repeated 20 times cannot fit a row of the usual height, whereas the first
    // privilege stays short for comparison.
    request.Rows[1].InfoHtml =
        QStringLiteral("Освобождение от уплаты при ввозе товаров, указанных в перечне. ").repeated(20);
    TfrmSelLgota dlg;
    dlg.FillGridLgota(request);
    // The dialog is shown without a modal loop, and the pending events are processed so that the
    // layout has settled before anything is measured.
    dlg.show();
    QApplication::processEvents();

    const QRect area = dlg.screen()->availableGeometry();
    // frameGeometry includes the window frame, so a title bar or border beyond the screen would
    // fail here too.
    EXPECT_TRUE(area.contains(dlg.frameGeometry())) << dlg.frameGeometry().width();
    for (const QPushButton* b : {dlg.btnUseLgota, dlg.btnNotUseLgota}) {
        EXPECT_TRUE(b->isVisible());
        // A button's position is relative to its parent, so it is mapped to the dialog's
        // coordinates before the comparison.
        EXPECT_TRUE(dlg.rect().contains(QRect(b->mapTo(&dlg, QPoint(0, 0)), b->size())))
            << b->text().toStdString();
    }
    int columns = 0;
    for (int c = 0; c < dlg.gridLgota->columnCount(); ++c)
        columns += dlg.gridLgota->columnWidth(c);
    // Columns no wider than the viewport need no horizontal scrolling.
    EXPECT_LE(columns, dlg.gridLgota->viewport()->width());
    EXPECT_GT(dlg.gridLgota->columnWidth(2), dlg.gridLgota->columnWidth(1)); // the proportions stay
    // A row with a short description keeps the height of 125; the long text has to push its own
    // row above that.
    EXPECT_EQ(dlg.gridLgota->rowHeight(1), 125);
    EXPECT_GT(dlg.gridLgota->rowHeight(2), 125);
}

// Declining and closing are different results. The button gives an answer with Apply false, while
// Escape gives no answer at all, so a caller must check for a value before reading Apply.
TEST_F(ChoiceDialogs, PrivilegeDialogDeclinedOrClosed) {
    {
        TfrmSelLgota dlg;
        dlg.FillGridLgota(twoPrivileges());
        EXPECT_EQ(runModal(dlg, [&] { dlg.btnNotUseLgota->click(); }), TfrmSelLgota::mrDeclined);
        ASSERT_TRUE(dlg.Answer().has_value());
        EXPECT_FALSE(dlg.Answer()->Apply);
    }
    {
        TfrmSelLgota dlg;
        dlg.FillGridLgota(twoPrivileges());
        runModal(dlg, [&] { press(dlg.gridLgota, Qt::Key_Escape); });
        EXPECT_FALSE(dlg.Answer().has_value());
    }
}

// Follows a privilege through the whole step: the act goes into the calculation context,
// SelectLgota offers it in the installed form, and the choice comes back in the global records.
TEST_F(ChoiceDialogs, PrivilegeStepThroughTheProgramDialog) {
    CustType::TTnvedCodeInfoRec e;
    e.PayNoSet.include(CustType::Pay20);
    e.SpecialTypeSet.include(CustType::stLgota);
    e.DocType = QStringLiteral("ПКМ");
    e.DocNo = QStringLiteral("43");
    e.DocDate = QStringLiteral("30.01.2021");
    CalcContext::SetActs({e});
    // The provider supplies the goods code as ten digits. The form groups them, so 0101210000 is
    // shown as "0101 21 000 0".
    SelLgota::SetCalculatorCodeProvider([] { return QStringLiteral("0101210000"); });
    KordoTariff::InstallQtTariffDialogs();
    QString shownCode;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TfrmSelLgota*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The text is copied out while the form exists, because the pointer is of no use once the
        // step returns.
        shownCode = dlg->lbG33->text();
        // No row is chosen first: Enter applies the privilege that is selected when the form
        // opens.
        press(dlg->gridLgota, Qt::Key_Return);
    });
    const int result = SelLgota::SelectLgota(CustType::Pay20);
    // Both hooks are global and are undone before the checks.
    TariffDialogs::setDialogs(nullptr);
    SelLgota::SetCalculatorCodeProvider({});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shownCode, "0101 21 000 0");
    EXPECT_EQ(CustVars::SelLgotaRec.DocNo, "43");
    EXPECT_EQ(UGlVar::AppRec.LgotaPrefByDocType, "Д");
}

TEST_F(ChoiceDialogs, CountryInformation) {
    CustVars::DateOfCalc = SysUtils::EncodeDate(2024, 3, 15);
    CustVars::CountryRec.Kod = QStringLiteral("268");
    CustVars::CountryRec.SmallName = QStringLiteral("ГРУЗИЯ");
    CustVars::CountryRec.FreeTrade = true;
    {
        TfrmCountryInfo dlg;
        EXPECT_EQ(dlg.windowTitle(), "Информация о торговой стране");
        EXPECT_EQ(dlg.lbCountry->text(), "ГРУЗИЯ");
        EXPECT_EQ(dlg.edFreeTrade->text(), "Да");
        EXPECT_EQ(dlg.edPreference->text(), "Нет");
        EXPECT_EQ(dlg.edES->text(), "Нет");
        // isHidden tells whether the label itself was hidden. isVisible would be false for every
        // control here, since the window has not been shown.
        EXPECT_TRUE(dlg.lbInfo->isHidden());
    }
    // The origin country grants the treatment for these goods only.
    const CustType::TDDMinMaxKodePrimRec iran[] = {{QStringLiteral("01.01.2020"),
                                                    QStringLiteral("01.01.2100"), QStringLiteral("0804"),
                                                    QStringLiteral("0804999999"), QString()}};
    acts::ReplaceTableRows(tables::ArrImp::ArrIranRNBGoods, iran);
    CustVars::CountryOrRec.Kod = QStringLiteral("364");
    CustVars::CurrGoodKodTNVED = QStringLiteral("0804100000");
    {
        TfrmCountryInfo dlg;
        EXPECT_EQ(dlg.edPreference->text(), "Да");
        EXPECT_FALSE(dlg.lbInfo->isHidden());
        EXPECT_EQ(dlg.lbInfo->text(),
                  "Режим наибольшего благоприятствования установлен только по ряду товаров");
        EXPECT_EQ(runModal(dlg, [&] { press(dlg.edES, Qt::Key_Escape); }), QDialog::Rejected);
    }
    // A name without a country valid on the date: an empty record shows empty fields.
    CustVars::CountryRec = {};
    TfrmCountryInfo empty;
    EXPECT_TRUE(empty.lbCountry->text().isEmpty());
    EXPECT_TRUE(empty.edFreeTrade->text().isEmpty());
    EXPECT_TRUE(empty.edPreference->text().isEmpty());
}
