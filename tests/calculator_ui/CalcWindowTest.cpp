// The calculator window offscreen on a private program folder with the demonstration dictionary
// database: typed inputs, a calculation read back from the grid, saving and opening, printing
// through a stand-in word processor, the dictionary fields and the coupled check boxes.

#include "calculator/CalcCP.h"
#include "calculator/CalcFigures.h"
#include "calculator/CalcGrid.h"
#include "calculator/CalcPrint.h"
#include "calculator/CalcSaved.h"
#include "calculator/PaySlots.h"
#include "calculator/ScriptedCalculatorDialogs.h"
#include "calculator/ui/TfrmCalcCP.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/KordoTempFiles.h"
#include "foundation/TfrmDmKordo.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "platform/html/HtmlViewer.h"
#include "platform/office/LibreOffice.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/codes/TNVED.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/goodscard/GoodInfoCardState.h"
#include "tariff/ui/dictionaries/TSprForm.h"
#include "tests/common/DemoFolder.h"
#include "tests/common/OdfFixture.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class CalcWindow : public KordoTest::DemoFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoFolderTest::SetUp());
        ui.setToday(QDate(2025, 7, 4));
        UComVar::SetComVar();
        TNVED::ResetForTests();
        CalcCP::ResetForTests();
        dm = std::make_unique<TfrmDmKordo>();
        frmDmKordo = dm.get();
        ASSERT_TRUE(dm->OpenNsiGtk(file(u"NsiGtk"_s)));
        ASSERT_TRUE(QDir(home.path()).mkpath(u"Shablon"_s));
        ASSERT_TRUE(QFile::copy(KordoTest::demoProgramDir() + u"/Shablon/CalcPay.ott"_s,
                                file(u"Shablon/CalcPay.ott"_s)));
        TfrmCalcCP::SetOpenFileAsker([this](QWidget*, const QString& folder) {
            askedFolder = folder;
            return fileToOpen;
        });
    }
    void TearDown() override {
        w.reset();
        TfrmCalcCP::SetOpenFileAsker(nullptr);
        GoodInfo::SetCardStateProvider({});
        platform::office::setSofficeProgram(std::nullopt);
        frmDmKordo = nullptr;
        dm.reset();
        KordoTempFiles::RemoveAll();
        DemoFolderTest::TearDown();
    }

    void open() {
        w = std::make_unique<TfrmCalcCP>();
        w->show();
        QApplication::processEvents();
    }
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Inputs that calculate for a plain import.
    void typeInputs() {
        w->edKntName->setText(u"Поставка 1"_s);
        w->edG7b->setText(u"04.07.2025"_s);
        w->edG33->setText(u"8549110000"_s);
        for (auto [name, code] : {std::pair{w->edG11, w->edG11Kod}, std::pair{w->edG34, w->edG34Kod},
                                  std::pair{w->edG15, w->edG15Kod}}) {
            code->setText(u"156"_s);
            name->setText(CustFun::GetCountrySmallNameFromCodeInArrCountry(u"156"_s));
        }
        type(w->edG23, u"12 650,5"_s);
        type(w->edG23Count, u"1"_s);
        type(w->edG13, u"12650,5"_s);
        type(w->edG13Count, u"1"_s);
        type(w->edEuroRate, u"13700"_s);
        type(w->edEuroCount, u"1"_s);
        type(w->edMinZp, u"375000"_s);
        type(w->edG45, u"10000"_s);
        type(w->edG38, u"1200"_s);
    }
    // Presses "Печать расчета" with a stand-in word processor; the text of the document it was
    // given, empty when none was started (waited for a short while only when none is expected).
    QString printOut(bool expected = true) {
        QTemporaryDir tmp;
        const QString log = tmp.filePath(u"args.txt"_s);
        const QString fake = tmp.filePath(u"soffice"_s);
        EXPECT_TRUE(
            KordoTest::writeFile(fake, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\n").toUtf8()));
        QFile(fake).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::office::setSofficeProgram(fake);
        w->btnPrint->click();
        for (int i = 0; i < (expected ? 150 : 10) && KordoTest::readFile(log).isEmpty(); ++i)
            QThread::msleep(20);
        const QStringList args = QString::fromUtf8(KordoTest::readFile(log)).split(u'\n', Qt::SkipEmptyParts);
        if (args.size() != 4 || args[2] != u"-o")
            return {};
        return officetest::paragraphTexts(
                   officetest::entryData(officetest::readZip(args[3]), u"content.xml"_s))
            .join(u'\n');
    }
    // Calculates the typed inputs in the active window and puts the focus on the grid's first row.
    void focusTheGridAfterACalculation() {
        open();
        typeInputs();
        w->btnCalc->click();
        ASSERT_GE(w->gridPay->rowCount(), 2);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->gridPay->setFocus(Qt::TabFocusReason);
        w->gridPay->setCurrentCell(0, 0);
        ASSERT_EQ(QApplication::focusWidget(), w->gridPay);
    }
    QString gridTotal() const {
        return w->gridPay->rowCount() > 1 ? gridRow(w->gridPay->rowCount() - 1).value(5) : QString();
    }
    QStringList gridRow(int r) const {
        QStringList cells;
        for (int c = 0; c < w->gridPay->columnCount(); ++c) {
            const QTableWidgetItem* item = w->gridPay->item(r, c);
            cells << (item ? item->text() : QString());
        }
        return cells;
    }

    std::unique_ptr<TfrmDmKordo> dm;
    std::unique_ptr<TfrmCalcCP> w;
    TariffDialogs::ScriptedTariffDialogs tariffDialogs;
    CalculatorDialogs::ScriptedCalculatorDialogs calcDialogs;
    QString fileToOpen;
    QString askedFolder;
};

} // namespace

TEST_F(CalcWindow, CreatedWithItsControlsDefaultsAndHelp) {
    open();
    EXPECT_EQ(w->windowTitle(), u"Таможенный калькулятор");
    EXPECT_EQ(frmCalcCP, w.get());
    for (const CalcInput::TControl& c : CalcInput::Controls)
        EXPECT_NE(w->findChild<QWidget*>(QString(c.Name)), nullptr) << c.Name.data();
    const CalcInput::TCalcInput in = w->Input();
    EXPECT_EQ(in.edG1a, u"ИМ");
    EXPECT_EQ(in.edG1b, u"40");
    EXPECT_EQ(in.edG7b, u"04.07.2025");
    EXPECT_EQ(in.edG37b, u"000");
    EXPECT_EQ(in.edG36c, u"О");
    EXPECT_EQ(in.edKolAvto, u"1"); // the store's default without "CalcPay.ini"
    EXPECT_EQ(in.rgNBPV, 0);
    EXPECT_EQ(w->gridPay->rowCount(), 1);
    EXPECT_TRUE(w->viCalcPay->toPlainText().contains(u"Демонстрационная справка калькулятора"));
    EXPECT_FALSE(w->btnHelp->isVisible());
    EXPECT_TRUE(w->edNBAV->isHidden());

    // Entering a field shows its help; a field without help empties the pane.
    w->edKntName->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w->viCalcPay->toPlainText().contains(u"Наименование расчёта"));
    w->edG38->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w->viCalcPay->toPlainText().trimmed().isEmpty());

    // The nomenclature dictionary reads the window's date.
    EXPECT_EQ(TNVED::BaseDate(), SysUtils::EncodeDate(2025, 7, 4));
}

TEST_F(CalcWindow, TabOrderFollowsTheLinesOfTheWindow) {
    open();
    const QStringList expected = {u"edKntName"_s,
                                  u"edG1a"_s,
                                  u"edG1b"_s,
                                  u"edG7b"_s,
                                  u"edG11"_s,
                                  u"edG11Kod"_s,
                                  u"edG15"_s,
                                  u"edG15Kod"_s,
                                  u"edG34"_s,
                                  u"edG34Kod"_s,
                                  u"edG17"_s,
                                  u"edG17Kod"_s,
                                  u"edG23"_s,
                                  u"edG23Count"_s,
                                  u"edG13"_s,
                                  u"edG13Count"_s,
                                  u"edEuroRate"_s,
                                  u"edEuroCount"_s,
                                  u"edMinZp"_s,
                                  u"cbxFizFace"_s,
                                  u"cbxIzKomercial"_s,
                                  u"cbxIsNotDillerDEU"_s,
                                  u"edG33"_s,
                                  u"edDei2"_s,
                                  u"edG36a"_s,
                                  u"edG36b"_s,
                                  u"edG36c"_s,
                                  u"edG36d"_s,
                                  u"edG37b"_s,
                                  u"edG37c"_s,
                                  u"edG45"_s,
                                  u"edG38"_s,
                                  u"edKYE20"_s,
                                  u"edKYE27"_s,
                                  u"edCarYear"_s,
                                  u"edKolAvto"_s,
                                  u"rgNBPVItem0"_s,
                                  u"edNBPV"_s,
                                  u"btnCalcNBPV"_s,
                                  u"edNBAV"_s,
                                  u"cbxIsCompleteDevice"_s,
                                  u"cbxIsLekarstva12"_s,
                                  u"cbxIsPackForSale"_s,
                                  u"cbxIsSoftware"_s,
                                  u"cbxIsSmallCar"_s,
                                  u"gridPay"_s};
    QStringList chain;
    QWidget* next = w->edKntName;
    for (int i = 0; i < 1000 && chain.size() < expected.size(); ++i, next = next->nextInFocusChain())
        if (expected.contains(next->objectName()) && !chain.contains(next->objectName()))
            chain << next->objectName();
    EXPECT_EQ(chain, expected);
}

TEST_F(CalcWindow, DictionaryFieldsTakeOnlyTheDictionary) {
    open();
    w->edG33->setFocus();
    QTest::keyClick(w->edG33, Qt::Key_5);
    EXPECT_EQ(ui.messageTexts(), QStringList{CalcCP::MessageFieldFromSpr});
    EXPECT_EQ(w->edG33->text(), u"");
    ui.clear();
    for (auto [key, mods] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Left, Qt::NoModifier},
          std::pair{Qt::Key_C, Qt::ControlModifier}, std::pair{Qt::Key_Shift, Qt::ShiftModifier},
          std::pair{Qt::Key_End, Qt::NoModifier}}) {
        w->edG36a->setFocus();
        QTest::keyClick(w->edG36a, key, mods);
    }
    EXPECT_TRUE(ui.shown.empty());
    w->edG36a->setFocus();
    QTest::keyClick(w->edG36a, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->edG36a, Qt::Key_Backspace);
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(w->edG36a->text(), u"О");
}

TEST_F(CalcWindow, DigitFieldsDropOtherCharacters) {
    open();
    type(w->edG23, u"12a 650,5x%"_s);
    EXPECT_EQ(w->edG23->text(), u"12650,5%");
    type(w->edCarYear, u"20a1"_s); // a plain field
    EXPECT_EQ(w->edCarYear->text(), u"20a1");
}

TEST_F(CalcWindow, CoupledCheckBoxes) {
    open();
    w->cbxIsLekarstva12->click();
    EXPECT_TRUE(w->cbxIsLekarstva12->isChecked());
    w->cbxIsSoftware->click();
    EXPECT_FALSE(w->cbxIsLekarstva12->isChecked());
    w->cbxIsCompleteDevice->click();
    w->cbxIsLekarstva12->click();
    EXPECT_FALSE(w->cbxIsCompleteDevice->isChecked());
    EXPECT_TRUE(w->cbxIsSoftware->isChecked());
}

TEST_F(CalcWindow, DutyFreeNormButton) {
    open();
    w->edG7b->setText(u"  "_s);
    w->btnCalcNBPV->click();
    EXPECT_TRUE(ui.messageTexts().value(0).startsWith(u"Не указана дата расчета!"));
    ui.clear();
    w->edG7b->setText(u" 04.07.2025 "_s);
    w->SetNBPVItemIndex(-1);
    w->btnCalcNBPV->click();
    EXPECT_TRUE(ui.messageTexts().value(0).startsWith(u"Не выбран способ пересечения границы РУз!"));
    EXPECT_EQ(w->edG7b->text(), u"04.07.2025");
}

TEST_F(CalcWindow, CalendarTakesTheDayOnEnterAndClosesOnEscape) {
    open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->edG7b->setText(u"04.07.2025"_s);
    // Keys as the keyboard gives them: to the pop-up's window, which hands them to its focus.
    // Answers whether the pop-up was shown and whether the keys closed it.
    const auto inCalendar = [this](const QList<Qt::Key>& keys) {
        bool shown = false;
        bool keptOpen = false;
        // Looked for until it is there: on a busy machine the first look may come before it shows.
        QObject looking;
        QElapsedTimer since;
        since.start();
        std::function<void()> look = [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup) {
                if (since.elapsed() < 30000)
                    QTimer::singleShot(10, &looking, look);
                return;
            }
            shown = true;
            for (Qt::Key key : keys)
                QTest::keyClick(popup->windowHandle(), key);
            // A pop-up that ignored the keys is closed here, so that the test ends.
            if (QWidget* still = QApplication::activePopupWidget()) {
                keptOpen = true;
                still->close();
            }
        };
        QTimer::singleShot(0, &looking, look);
        w->btnG7bCalendar->showMenu();
        return shown && !keptOpen;
    };
    const struct {
        QList<Qt::Key> keys;
        const char16_t* date;
    } cases[] = {
        {{Qt::Key_Right, Qt::Key_Return}, u"05.07.2025"},
        {{Qt::Key_Down, Qt::Key_Enter}, u"12.07.2025"},
        {{Qt::Key_Right, Qt::Key_Escape}, u"12.07.2025"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(inCalendar(c.keys)) << "the calendar stayed open";
        EXPECT_EQ(w->edG7b->text(), QString::fromUtf16(c.date));
    }
}

TEST_F(CalcWindow, OneTabLeavesTheResultsGrid) {
    ASSERT_NO_FATAL_FAILURE(focusTheGridAfterACalculation());
    QTest::keyClick(w->gridPay, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w->gridPay);
    // Back into it, and Shift+Tab leaves it as well; the arrows still move between its cells.
    w->gridPay->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(w->gridPay, Qt::Key_Down);
    EXPECT_EQ(w->gridPay->currentRow(), 1);
    QTest::keyClick(w->gridPay, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), w->gridPay);
}

// One Tab from the results grid reaches the first input; the border-crossing group is one Tab stop,
// its checked item, and the arrow keys move inside it.
TEST_F(CalcWindow, TabFromTheGridReachesTheContractAndTheBorderGroupIsOneStop) {
    ASSERT_NO_FATAL_FAILURE(focusTheGridAfterACalculation());
    QTest::keyClick(w->gridPay, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->edKntName);
    QTest::keyClick(w->edKntName, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->gridPay);

    for (int checked : {0, 2, -1}) {
        SCOPED_TRACE(checked);
        w->SetNBPVItemIndex(checked);
        w->edKolAvto->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->edKolAvto, Qt::Key_Tab);
        QWidget* item = QApplication::focusWidget();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parentWidget(), w->rgNBPV);
        EXPECT_EQ(item->objectName(), u"rgNBPVItem"_s + QString::number(std::max(checked, 0)));
        QTest::keyClick(item, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w->edNBPV);
        QTest::keyClick(w->edNBPV, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), item);
    }
    // The arrows move to the next item and check it.
    w->SetNBPVItemIndex(1);
    w->rgNBPV->findChild<QWidget*>(u"rgNBPVItem1"_s)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"rgNBPVItem2"_s);
    EXPECT_EQ(w->NBPVItemIndex(), 2);
}

TEST_F(CalcWindow, CheckRefusalMovesTheFocusAndKeepsTheGrid) {
    open();
    typeInputs();
    w->edG45->clear();
    w->edKntName->setFocus();
    w->btnCalc->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{u"Введите таможенную стоимость!"_s});
    EXPECT_EQ(QApplication::focusWidget(), w->edG45);
    EXPECT_EQ(w->edG23->text(), u"12650,5"); // tidied
    EXPECT_EQ(w->gridPay->rowCount(), 1);
    EXPECT_EQ(gridRow(0), CalcGrid::Headings());
}

TEST_F(CalcWindow, CalculateSaveOpenNewAndPrint) {
    open();
    typeInputs();
    w->btnCalc->click();
    ASSERT_GE(w->gridPay->rowCount(), 2);
    EXPECT_EQ(gridRow(0), (QStringList{u"Платёж"_s, u"Основа начисления"_s, u"Ставка %"_s, u"Ставка $"_s,
                                       u"Счет по"_s, u"Сумма"_s}));
    const QStringList total = gridRow(w->gridPay->rowCount() - 1);
    EXPECT_EQ(total[4], u"Итого:");
    EXPECT_GT(CalcCP::Itogo, 0);
    EXPECT_TRUE(w->ResultsCurrent());

    // An edit makes the results stale; putting the value back makes them current again.
    w->edG38->setText(u"1201"_s);
    EXPECT_FALSE(w->ResultsCurrent());
    w->edG38->setText(u"1200"_s);
    EXPECT_TRUE(w->ResultsCurrent());

    // Save, then a new calculation clears inputs and results, and open brings the inputs back.
    w->btnSave->click();
    const QString saved = file(u"CalcData/Поставка 1.zip"_s);
    ASSERT_TRUE(QFile::exists(saved));
    const CalcInput::TCalcInput before = w->Input();
    w->cbxIsLekarstva12->setChecked(true);
    w->edG37b->setText(u"140"_s);
    w->btnNew->click();
    EXPECT_EQ(w->edG45->text(), u"");
    EXPECT_EQ(w->edG1a->text(), u"ИМ");
    EXPECT_EQ(w->edG37b->text(), u"140");
    EXPECT_TRUE(w->cbxIsLekarstva12->isChecked());
    EXPECT_EQ(w->gridPay->rowCount(), 1);
    EXPECT_EQ(CalcCP::Itogo, 0);
    EXPECT_EQ(CustVars::GoodPay[PaySlots::ValueAddedTax].Summa, 0);
    EXPECT_FALSE(w->ResultsCurrent());

    fileToOpen = saved;
    w->btnOpen->click();
    EXPECT_EQ(askedFolder, file(u"CalcData"_s));
    CalcInput::TCalcInput expected = before;
    expected.edG37b = u"140"_s;
    expected.cbxIsLekarstva12 = true;
    EXPECT_EQ(w->Input(), expected);

    // Printing after the open calculates first: the print-out holds the total the grid shows.
    EXPECT_EQ(w->gridPay->rowCount(), 1);
    QString text = printOut();
    EXPECT_TRUE(w->ResultsCurrent());
    ASSERT_FALSE(gridTotal().isEmpty());
    EXPECT_TRUE(text.contains(u"Итого: "_s + gridTotal() + u" сум"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Контракт: Поставка 1"));

    // After a calculation the print holds its payments and total.
    w->btnCalc->click();
    text = printOut();
    EXPECT_TRUE(text.contains(u"Итого: "_s + CalcGrid::FormatSum(CalcCP::Itogo) + u" сум"_s))
        << text.toStdString();

    // Screenshot of the window after a calculation, when asked for (under a virtual display).
    const QString shot = qEnvironmentVariable("KORDO_CALC_SCREENSHOT");
    if (!shot.isEmpty()) {
        EXPECT_TRUE(w->grab().save(shot, "PNG"));
    }
}

// An edit after a calculation: the print-out never holds a result other than the one the grid
// shows. A changed value is calculated before printing; a value the check refuses prints nothing.
// The window holds its own calculation session: its calculations set their date and act list, and
// the context it was opened on is back when it closes, also when an error escapes while it is open.
TEST_F(CalcWindow, ClosingPutsBackTheContextItWasOpenedOn) {
    const TDateTime cardDate = SysUtils::EncodeDate(2019, 5, 31);
    CustVars::DateOfCalc = cardDate;
    CustType::TTnvedCodeInfoRec cardAct;
    cardAct.DocNo = u"card"_s;
    CalcContext::SetActs({cardAct});
    open();
    typeInputs();
    w->btnCalc->click();
    ASSERT_NE(CustVars::DateOfCalc, cardDate); // the calculation's own date
    w.reset();
    EXPECT_EQ(CustVars::DateOfCalc, cardDate);
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 1u);
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec[0].DocNo, u"card"_s);
    EXPECT_THROW(
        {
            TfrmCalcCP window;
            CustVars::DateOfCalc = SysUtils::EncodeDate(2020, 1, 1);
            throw std::runtime_error("calculator failed");
        },
        std::runtime_error);
    EXPECT_EQ(CustVars::DateOfCalc, cardDate);
}

TEST_F(CalcWindow, PrintingAfterAnEditPrintsTheResultOnScreen) {
    open();
    typeInputs();
    w->btnCalc->click();
    const QString first = gridTotal();
    ASSERT_FALSE(first.isEmpty());

    type(w->edG45, u"20000"_s);
    const QString text = printOut();
    EXPECT_TRUE(w->ResultsCurrent());
    EXPECT_NE(gridTotal(), first);
    EXPECT_TRUE(text.contains(u"Итого: "_s + gridTotal() + u" сум"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Итого: 0,00 сум"));
    EXPECT_TRUE(ui.shown.empty());

    w->edG45->setText(u"-15000"_s);
    EXPECT_EQ(printOut(false), u"");
    EXPECT_EQ(ui.messageTexts(), QStringList{u"Указана отрицательная таможенная стоимость!"_s});
    EXPECT_EQ(QApplication::focusWidget(), w->edG45);
    EXPECT_EQ(gridTotal(), u""); // a refused check leaves no figures of the earlier calculation
}

// Every kind of refusal after a good calculation empties its figures: the grid, its total and what
// printing would print, until a calculation succeeds. The input check's refusal does as the
// calculation's own refusals do (a year of manufacture the fee table needs, a figure beyond the
// largest sum, an excise rate in a currency the program does not know).
TEST_F(CalcWindow, EveryRefusalEmptiesTheFiguresOfTheLastCalculation) {
    open();
    const struct {
        const char* kind;
        std::function<void(TfrmCalcCP&)> edit;
        QString message; // how the refusal begins
    } refusals[] = {
        {"input check", [](TfrmCalcCP& w) { w.edG45->setText(u"-15000"_s); },
         u"Указана отрицательная таможенная стоимость!"_s},
        {"zero quantity",
         [](TfrmCalcCP& w) {
             w.edG33->setText(u"2004109100"_s);
             w.edG7b->setText(u"10.09.2026"_s);
             w.edKYE27->setText(u"0,00"_s);
         },
         u"Введите количество товара в условных единицах измерения для расчета акциза!"_s},
        {"year",
         [](TfrmCalcCP& w) {
             w.edG33->setText(u"8701100000"_s);
             w.edKYE27->setText(u"20"_s);
         },
         u"Не указан \"Год выпуска\""_s},
        {"bound",
         [](TfrmCalcCP& w) {
             w.edG33->setText(u"8539514099"_s);
             w.edG7b->setText(u"10.09.2026"_s);
             w.edG13->setText(u"10000000"_s);
             w.edKYE20->setText(u"180000000"_s);
         },
         u"Расчёт не может быть выполнен!\r\nВ платеже \"Пошлина (20)\""_s},
        {"currency",
         [](TfrmCalcCP& w) {
             w.edG33->setText(u"2208907809"_s);
             w.edKYE27->setText(u"100"_s);
         },
         u"Расчёт не может быть выполнен!\r\nСтавка акциза для кода 2208907809"_s},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.kind);
        w->btnNew->click();
        typeInputs();
        ui.clear();
        w->btnCalc->click();
        ASSERT_GE(w->gridPay->rowCount(), 2) << ui.messageTexts().join(u" | "_s).toStdString();
        ASSERT_GT(CalcCP::Itogo, 0);
        r.edit(*w);
        w->btnCalc->click();
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_TRUE(ui.messageTexts()[0].startsWith(r.message)) << ui.messageTexts()[0].toStdString();
        EXPECT_EQ(w->gridPay->rowCount(), 1);
        EXPECT_EQ(gridRow(0), CalcGrid::Headings());
        EXPECT_EQ(gridTotal(), u"");
        EXPECT_EQ(CalcCP::Itogo, 0);
        EXPECT_EQ(CalcPrint::PaymentList(CustVars::GoodPay), u"");
        EXPECT_FALSE(w->ResultsCurrent());
        // Printing calculates first, is refused again and prints nothing.
        ui.clear();
        EXPECT_EQ(printOut(false), u"");
        EXPECT_EQ(ui.messageTexts().size(), 1);
    }
}

TEST_F(CalcWindow, ClosingStoresTheInputsAndReopeningRestoresThem) {
    open();
    typeInputs();
    w->cbxIsLekarstva12->setChecked(true);
    w->edG37b->setText(u"140"_s);
    w->cbxFizFace->setChecked(true);
    w->SetNBPVItemIndex(2);
    const CalcInput::TCalcInput typed = w->Input();
    w->btnClose->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFile::exists(file(u"CalcPay.ini"_s)));
    w.reset();
    EXPECT_EQ(frmCalcCP, nullptr);

    open();
    CalcInput::TCalcInput expected = typed;
    expected.edG37b = u"000"_s;
    expected.cbxIsLekarstva12 = false;
    EXPECT_EQ(w->Input(), expected);

    // "Восстановить" brings back the stored inputs after an edit.
    w->edG45->setText(u"5"_s);
    w->btnRestore->click();
    EXPECT_EQ(w->edG45->text(), u"10000");

    // Escape closes the window.
    QTest::keyClick(w->edG45, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(CalcWindow, GoodsCardTransfer) {
    open();
    w->btnFromInfo->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{u"Окно справки о товаре ещё не было показано или закрыто\r\n"
                                             u"Невозможно загрузить данные из несуществующего окна!"_s});
    GoodInfo::TCardState card;
    card.Exists = true;
    card.Code = u"8703231981"_s;
    card.DateText = u"01.02.2024"_s;
    card.TradeKod = u"156"_s;
    card.OrKod = u"999"_s; // no such country: no name
    card.SendKod = u"398"_s;
    GoodInfo::SetCardStateProvider([&] { return card; });
    w->edG1a->setText(u"ТР"_s);
    w->edG17Kod->setText(u"860"_s);
    w->btnFromInfo->click();
    EXPECT_EQ(w->edG33->text(), u"8703231981");
    EXPECT_EQ(w->edG7b->text(), u"01.02.2024");
    EXPECT_EQ(w->edG1a->text(), u"ТР"); // neither regime button checked
    EXPECT_EQ(w->edG11Kod->text(), u"156");
    EXPECT_FALSE(w->edG11->text().isEmpty());
    EXPECT_EQ(w->edG34->text(), u"");
    EXPECT_EQ(w->edG17Kod->text(), u"860");
    card.Export = true;
    w->btnFromInfo->click();
    EXPECT_EQ(w->edG1a->text() + w->edG1b->text(), u"ЭК10");
}

TEST_F(CalcWindow, RightClickOpensTheDictionaryOfTheField) {
    open();
    // The third preference letter: the dictionary lists part 3 of box 36, and only edG36c changes.
    QString shownPart;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TSprForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        shownPart = frmDmKordo->qSprG36.params().value(u"G36No"_s).toString();
        form->Choose();
    });
    QTest::mouseClick(w->edG36c, Qt::RightButton);
    EXPECT_EQ(shownPart, u"3");
    EXPECT_EQ(w->focusWidget(), w->edG36c);
    EXPECT_EQ(w->edG36a->text() + w->edG36b->text() + w->edG36d->text(), u"ООО");
    EXPECT_EQ(w->edG36c->text(), UGlVar::SprRec.SelG36);
    EXPECT_FALSE(w->edG36c->text().isEmpty());

    // F2 in the goods code opens the nomenclature; closing it without a choice keeps the code.
    w->edG33->setText(u"8549110000"_s);
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TSprForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->reject();
    });
    w->edG33->setFocus();
    QTest::keyClick(w->edG33, Qt::Key_F2);
    EXPECT_EQ(w->edG33->text(), u"8549110000");
    EXPECT_TRUE(ui.shown.empty());
}

// A saved calculation opens showing every field as written: a goods code of other than ten digits
// is neither cut nor padded, and "Расчитать платежи" refuses it by name, as a typed one.
TEST_F(CalcWindow, ASavedCodeIsShownAsWrittenAndRefusedAtCalculation) {
    open();
    const QString tail = u" указан неверно!\r\nКод ТН ВЭД состоит из 10 цифр."_s;
    for (const QString& code :
         {u"853951409"_s, u"85395140991"_s, u"8539514O99"_s, u"85395140991234567890"_s}) {
        SCOPED_TRACE(code.toStdString());
        typeInputs();
        CalcInput::TCalcInput in = w->Input();
        in.edKntName = u"Код "_s + code;
        in.edG33 = code;
        ASSERT_TRUE(CalcSaved::SaveCalc(in, CalcSaved::CalcDataDir()));
        w->btnNew->click();
        fileToOpen = file(u"CalcData/Код "_s + code + u".zip"_s);
        w->btnOpen->click();
        EXPECT_EQ(w->edG33->text(), code);
        EXPECT_EQ(w->Input().edG33, code);
        ui.clear();
        w->btnCalc->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{u"Код товара \""_s + code + u'"' + tail});
        EXPECT_EQ(w->gridPay->rowCount(), 1);
        EXPECT_EQ(w->focusWidget(), w->edG33);
        // A code of ten digits afterwards has its usual limit again.
        w->btnNew->click();
        w->edG33->setText(u"8549110000"_s);
        EXPECT_EQ(w->edG33->maxLength(), 10);
    }
}

// Bases and sums of thirteen digits, up to the largest the calculator allows, show on one line in
// their cells and in the total: every row of the grid is one line high and every column is shown
// whole without scrolling sideways, in a window no wider than a screen of 1024 points.
TEST_F(CalcWindow, TheLargestFiguresShowOnOneLine) {
    open();
    typeInputs();
    type(w->edG45, u"700000000"_s); // 8 855 350 000 000 sums at 12 650,5 a dollar
    w->btnCalc->click();
    ASSERT_GE(w->gridPay->rowCount(), 3) << ui.messageTexts().join(u" | "_s).toStdString();
    QApplication::processEvents();
    const QTableWidget* grid = w->gridPay;
    int longest = 0;
    for (int r = 1; r < grid->rowCount(); ++r) {
        const QStringList cells = gridRow(r);
        SCOPED_TRACE(cells.join(u" | "_s).toStdString());
        const QFontMetrics fm(grid->item(r, 0)->font());
        EXPECT_LT(grid->rowHeight(r), 2 * fm.lineSpacing());
        for (int c = 0; c < grid->columnCount(); ++c) {
            EXPECT_LT(fm.horizontalAdvance(cells[c]), grid->columnWidth(c)) << c;
            longest = std::max(longest, int(cells[c].size()));
        }
    }
    EXPECT_EQ(gridTotal().size(), CalcFigures::MaxSumText().size()) << gridTotal().toStdString();
    EXPECT_EQ(longest, CalcFigures::MaxSumText().size());
    int columns = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        columns += grid->columnWidth(c);
    EXPECT_LE(columns, grid->viewport()->width());
    EXPECT_LE(w->frameGeometry().width(), 1024);

    // Screenshot of the window with the largest figures, when asked for (under a virtual display).
    const QString shot = qEnvironmentVariable("KORDO_CALC_SCREENSHOT");
    if (!shot.isEmpty()) {
        EXPECT_TRUE(w->grab().save(shot, "PNG"));
    }
}

// A calculation whose payments go beyond the largest sum the window writes shows nothing: no grid
// line, no total, no printout, only the message naming the fields.
TEST_F(CalcWindow, ACalculationBeyondTheLargestSumShowsNothing) {
    open();
    typeInputs();
    w->btnCalc->click();
    ASSERT_GE(w->gridPay->rowCount(), 2);
    w->edG33->setText(u"8539514099"_s);
    type(w->edG7b, u"10.09.2026"_s);
    type(w->edG13, u"10000000"_s);
    type(w->edKYE20, u"180000000"_s);
    ui.clear();
    w->btnCalc->click();
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(
        ui.messageTexts()[0].startsWith(u"Расчёт не может быть выполнен!\r\nВ платеже \"Пошлина (20)\""_s))
        << ui.messageTexts()[0].toStdString();
    EXPECT_EQ(w->gridPay->rowCount(), 1);
    EXPECT_EQ(CalcCP::Itogo, 0);
    EXPECT_FALSE(w->ResultsCurrent());
    ui.clear();
    EXPECT_TRUE(printOut(false).isEmpty());
    EXPECT_EQ(ui.messageTexts().size(), 1);
}
