// The goods information card on the demonstration data, driven offscreen through the main
// window's goods-information command.

#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "platform/office/LibreOffice.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/goodscard/GoodInfoCardState.h"
#include "tariff/goodscard/GoodInfoCodies.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/TariffTables.h"
#include "tariff/ui/TariffCommands.h"
#include "tariff/ui/goodscard/CutTextToolTip.h"
#include "tariff/ui/goodscard/TfrmCountryInfo.h"
#include "tariff/ui/goodscard/TfrmGoodInfo.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/EveryControl.h"
#include "tests/common/ReestrTestServer.h"
#include "viewer/ui/ViewerCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// A control of the card, found by its name: the card's controls are its own.
template <class Control> Control* control(const QWidget* card, const char* name) {
    auto* c = card->findChild<Control*>(QString::fromLatin1(name));
    if (!c)
        ADD_FAILURE() << "the card has no control " << name;
    return c;
}

class GoodInfoCard : public KordoTest::DemoHomeTest {
protected:
    void SetUp() override {
        DemoHomeTest::SetUp();
        platform::office::setSofficeProgram(home.path() + QStringLiteral("/no-soffice"));
        TfrmKordo::Hooks hooks;
        KordoViewer::InstallViewerCommands(hooks);
        KordoTariff::InstallTariffCommands(hooks);
        frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")}, std::move(hooks));
        ASSERT_TRUE(frm->Started());
        showMainWindow();
    }
    void TearDown() override {
        if (frm) {
            UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
            frm->close();
        }
        frm.reset();
        platform::office::setSofficeProgram(std::nullopt);
        DemoHomeTest::TearDown();
    }

    // Selects the node of the code and runs the goods-information command; the card it showed.
    TfrmGoodInfo* openCard(const QString& code) {
        EXPECT_TRUE(frm->Tree.FindKodTNVED10FromTree(code, false));
        frm->hooks.GoodInfo();
        auto* card = frm->findChild<TfrmGoodInfo*>();
        EXPECT_NE(card, nullptr);
        return card;
    }

    static void press(QWidget* w, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
    }
};

} // namespace

TEST_F(GoodInfoCard, TheCommandMakesOneCardAndRefreshesItForEachNode) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->windowTitle(), "Cправка о товаре. [Код 0101210000]");
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "0101210000");
    EXPECT_EQ(control<QLineEdit>(card, "edPay10Info")->text(), "смотри информацию по кнопке справа");
    EXPECT_EQ(control<QLineEdit>(card, "edDEI")->text(), "Количество штук");
    EXPECT_EQ(control<QLabel>(card, "lbTradeCountry")->text(), "Не выбрана");
    EXPECT_FALSE(control<QPushButton>(card, "btnShowTradeCountryInfo")->isEnabled());

    card->close(); // hidden, not destroyed
    EXPECT_FALSE(card->isVisible());
    TfrmGoodInfo* again = openCard(QStringLiteral("2208907809"));
    EXPECT_EQ(again, card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->windowTitle(), "Cправка о товаре. [Код 2208907809]");
    EXPECT_EQ(control<QLineEdit>(card, "edDEI")->text(), "Литр");
    EXPECT_EQ(frm->findChildren<TfrmGoodInfo*>().size(), 1);

    // The calculator takes the card's data over.
    const GoodInfo::TCardState s = GoodInfo::CardState();
    EXPECT_TRUE(s.Exists);
    EXPECT_EQ(s.Code, "2208907809");
    EXPECT_TRUE(s.Import);
    EXPECT_EQ(s.DateText, UGlVar::VersDate);

    // At exit the card keeps its country choices in the settings.
    const int australia = control<QComboBox>(card, "cmbxOrCountry")->findText(QStringLiteral("АВСТРАЛИЯ"));
    control<QComboBox>(card, "cmbxOrCountry")->setCurrentIndex(australia);
    EXPECT_TRUE(frm->hooks.GoodInfoCloseDestroy());
    EXPECT_EQ(UGlVar::AppRec.SelOrCountryItemIndex, australia);
    EXPECT_EQ(UGlVar::AppRec.SelTradeCountryItemIndex, -1);
    EXPECT_FALSE(UGlVar::AppRec.ShowGoodInfoWindows);
}

TEST_F(GoodInfoCard, ANineDigitCodeIsRefused) {
    UGlVar::TreeRec.SelNodeKodTNVED = QStringLiteral("010121000");
    ui.clear();
    frm->hooks.GoodInfo();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.startsWith("Справка о товаре доступна только для новой 10 значной ТНВЭД!"));
    EXPECT_EQ(frm->findChild<TfrmGoodInfo*>(), nullptr);
    EXPECT_FALSE(frm->hooks.GoodInfoCloseDestroy());
}

TEST_F(GoodInfoCard, RegimeCountriesAndDate) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    control<QRadioButton>(card, "rbExport")->click();
    EXPECT_EQ(control<QLabel>(card, "lbSborNa")->text(), "Сбор на экспорт");
    EXPECT_EQ(card->GetG1NameFromRadioButton(), "ЭК");
    control<QRadioButton>(card, "rbImport")->click();
    EXPECT_EQ(control<QLabel>(card, "lbSborNa")->text(), "Сбор на импорт");

    // No origin chosen: copying it is refused, then a choice is copied to the other two boxes.
    ui.clear();
    control<QToolButton>(card, "SpeedButton2")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Не выбрана страна происхождения!");
    const int uz = control<QComboBox>(card, "cmbxOrCountry")->findText(QStringLiteral("ГРУЗИЯ"));
    ASSERT_GE(uz, 0);
    control<QComboBox>(card, "cmbxOrCountry")->setCurrentIndex(uz);
    EXPECT_EQ(control<QLabel>(card, "lbOrCountry")->text(), "ГРУЗИЯ");
    EXPECT_EQ(CustVars::CountryOrRec.Kod, "268");
    EXPECT_EQ(card->GetCountryKodFromComboBox(control<QComboBox>(card, "cmbxOrCountry")), "268");
    EXPECT_TRUE(control<QPushButton>(card, "btnShowOrCountryInfo")->isEnabled());
    control<QToolButton>(card, "SpeedButton2")->click();
    EXPECT_EQ(control<QComboBox>(card, "cmbxTradeCountry")->currentText(), "ГРУЗИЯ");
    EXPECT_EQ(control<QLabel>(card, "lbSendCountry")->text(), "ГРУЗИЯ");
    EXPECT_EQ(UGlVar::AppRec.SelSendCountryItemIndex, uz);

    // The information window of the origin country.
    QString caption, shownName;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<TfrmCountryInfo*>(QApplication::activeModalWidget())) {
            caption = w->windowTitle();
            shownName = w->lbCountry->text();
            w->reject();
        }
    });
    control<QPushButton>(card, "btnShowOrCountryInfo")->click();
    EXPECT_EQ(caption, "Информация о стране происхождения");
    EXPECT_EQ(shownName, "ГРУЗИЯ");

    // A new date only sets the calculation date; it is red unless it is the data version date.
    const TDateTime before = CustVars::DateOfCalc;
    const QString pay29 = control<QLineEdit>(card, "edPay29Info")->text();
    control<QDateEdit>(card, "edValDate")->setDate(QDate(2024, 3, 15));
    EXPECT_EQ(CustVars::DateOfCalc, SysUtils::EncodeDate(2024, 3, 15));
    EXPECT_NE(CustVars::DateOfCalc, before);
    EXPECT_EQ(control<QLineEdit>(card, "edPay29Info")->text(), pay29);
    EXPECT_EQ(control<QDateEdit>(card, "edValDate")->palette().color(QPalette::Text), QColor(Qt::red));
    // On a date before every country row the chosen name has no country: an empty code, and the
    // information window shows an empty record.
    control<QDateEdit>(card, "edValDate")->setDate(QDate(1999, 1, 1));
    EXPECT_TRUE(card->GetCountryKodFromComboBox(control<QComboBox>(card, "cmbxOrCountry")).isEmpty());
    QString emptyName = QStringLiteral("?"), emptyFlag = QStringLiteral("?");
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<TfrmCountryInfo*>(QApplication::activeModalWidget())) {
            emptyName = w->lbCountry->text();
            emptyFlag = w->edFreeTrade->text();
            w->reject();
        }
    });
    control<QPushButton>(card, "btnShowOrCountryInfo")->click();
    EXPECT_TRUE(emptyName.isEmpty());
    EXPECT_TRUE(emptyFlag.isEmpty());
    control<QDateEdit>(card, "edValDate")->setDate(QDate(2024, 3, 15));
    // Typing into the date field does nothing.
    press(control<QDateEdit>(card, "edValDate"), Qt::Key_1);
    EXPECT_EQ(control<QDateEdit>(card, "edValDate")->date(), QDate(2024, 3, 15));
}

TEST_F(GoodInfoCard, EveryPageButtonShowsItsPageWithAHistoryEntry) {
    TfrmGoodInfo* card = openCard(QStringLiteral("2208907809"));
    ASSERT_NE(card, nullptr);
    const std::pair<QPushButton*, const char*> buttons[] = {
        {control<QPushButton>(card, "btnTamSbor"), "Pay10InfoString"},
        {control<QPushButton>(card, "BtnTamPoshlina"), "Pay20InfoString"},
        {control<QPushButton>(card, "btnAkciz"), "Pay27InfoString"},
        {control<QPushButton>(card, "btnNDS"), "Pay29InfoString"},
        {control<QPushButton>(card, "btnSborFF"), "PaySborFfInfoString"},
        {control<QPushButton>(card, "btnShowSborImport"), "SborImportInfoString"},
        {control<QPushButton>(card, "btnLic"), "LicenseInfoString"},
        {control<QPushButton>(card, "btnSertif"), "SertificatInfoString"},
        {control<QPushButton>(card, "btnOtherSpec"), "OtherInfoString"},
        {control<QPushButton>(card, "btnShowDoc"), "GoodInfoString"},
    };
    for (const auto& [b, page] : buttons) {
        b->click();
        EXPECT_EQ(UGlVar::CurrShowFile, page);
        EXPECT_EQ(UGlVar::slShowHistory[UGlVar::slShowHistory.Count() - 1], QString::fromLatin1(page) + "=0");
        EXPECT_EQ(UGlVar::slShowHistoryIndex, UGlVar::slShowHistory.Count() - 1);
    }
    EXPECT_FALSE(CustVars::GoodInfoString.isEmpty());
    QWidget* viewer = frm->findChild<QWidget*>(QStringLiteral("frmDocView"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());

    control<QRadioButton>(card, "rbExport")->click();
    control<QPushButton>(card, "btnShowSborImport")->click();
    EXPECT_EQ(UGlVar::CurrShowFile, "SborExportInfoString");
    control<QPushButton>(card, "BtnTamPoshlina")->click();
    EXPECT_EQ(UGlVar::CurrShowFile, "Pay25InfoString");
    // F10 shows the other features.
    press(card, Qt::Key_F10);
    EXPECT_EQ(UGlVar::CurrShowFile, "OtherInfoString");

    // The code correspondences: shown under their caption, outside the history.
    const int history = UGlVar::slShowHistory.Count();
    control<QPushButton>(card, "btnShowSubstCodes")->click();
    EXPECT_EQ(viewer->windowTitle(), "Коды соответствия для 2208907809");
    EXPECT_EQ(UGlVar::slShowHistory.Count(), history);
    EXPECT_EQ(UGlVar::CurrShowFile, "OtherInfoString");
}

TEST_F(GoodInfoCard, ARateFixedInTheRateDialogShowsOnRefreshWithoutAMessage) {
    const auto row = [](double proc) {
        CustType::TRate20Rec r;
        r.MinKod = QStringLiteral("0101");
        r.MaxKod = QStringLiteral("0101999999");
        r.SDate = QStringLiteral("01.06.2025");
        r.ProcRate = proc;
        return r;
    };
    TariffTables::ScopedRate20 rates({row(10), row(20)});
    // Two rows match: the card's line does not name one rate.
    const QString severalRates =
        control<QLineEdit>(openCard(QStringLiteral("0101210000")), "edPay20Info")->text();
    {
        // The calculator's getter asks, and the user fixes the second rate for the code.
        TariffDialogs::ScriptedTariffDialogs dialogs;
        dialogs.answerRate(TariffDialogs::RateChoiceAnswer{1, true, false});
        double rate = 0, lRate = 0, eko = 0;
        bool ztl = false, zero = false;
        QString unit;
        int kind = 0;
        ASSERT_TRUE(CalcPay::GetRate20(
            QStringLiteral("0101210000"), SysUtils::DateToStr(CustVars::DateOfCalc), QString(),
            CustType::rksAsking, 0, false, QStringLiteral("1"), rate, lRate, ztl, eko, unit, kind, zero));
        ASSERT_EQ(dialogs.rateRequests.size(), 1u);
        ASSERT_EQ(CustVars::ArrUserSelRateRec.size(), 1u);
    }
    ui.clear();
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    // The second row's 20 %, doubled while no country of origin is chosen.
    EXPECT_TRUE(control<QLineEdit>(card, "edPay20Info")->text().startsWith(QStringLiteral("40 %")))
        << qPrintable(severalRates);
    EXPECT_NE(control<QLineEdit>(card, "edPay20Info")->text(), severalRates);
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join("|").toStdString();
}

TEST_F(GoodInfoCard, CodeField) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    control<QLineEdit>(card, "edKod")->setText(QStringLiteral(" - "));
    press(control<QLineEdit>(card, "edKod"), Qt::Key_Return);
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "0101210000"); // no digits: nothing happens
    control<QLineEdit>(card, "edKod")->setText(QStringLiteral("2208 90 780 9"));
    press(control<QLineEdit>(card, "edKod"), Qt::Key_Return);
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "2208907809");
    EXPECT_EQ(control<QLineEdit>(card, "edKod")->text(), "2208907809");
    EXPECT_EQ(card->windowTitle(), "Cправка о товаре. [Код 2208907809]");
    EXPECT_EQ(control<QLineEdit>(card, "edDEI")->text(), "Литр");
}

TEST_F(GoodInfoCard, ALineFieldShowsItsBeginningOnceTheFocusLeavesIt) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    card->activateWindow();
    QApplication::setActiveWindow(card);
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    ASSERT_EQ(QApplication::activeWindow(), card);
    const QString longLine =
        QStringLiteral("5% от таможенной стоимости, но не менее 0,5 доллара США за 1 кг; ").repeated(4);
    for (QLineEdit* field : {control<QLineEdit>(card, "edPay20Info"), control<QLineEdit>(card, "edPay10Info"),
                             control<QLineEdit>(card, "edDopInfo"), control<QLineEdit>(card, "edDEI")}) {
        field->setText(longLine);
        field->setCursorPosition(0);
        // Tab selects the whole line and scrolls it to its end...
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field) << field->objectName().toStdString();
        ASSERT_EQ(field->cursorPosition(), longLine.size());
        // ...and the next Tab leaves it showing its beginning again.
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(field->cursorPosition(), 0) << field->objectName().toStdString();
        EXPECT_FALSE(field->hasSelectedText()) << field->objectName().toStdString();
        EXPECT_EQ(field->text(), longLine);
    }
}

TEST_F(GoodInfoCard, CodeList) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    const int narrow = card->width();
    control<QPushButton>(card, "btnCodies")->click();
    EXPECT_TRUE(control<QPushButton>(card, "btnCodies")->isChecked());
    EXPECT_TRUE(control<QGroupBox>(card, "grbxCodies")->isVisible());
    EXPECT_GT(card->width(), narrow);

    QApplication::clipboard()->setText(QStringLiteral("2208907809\n\n0101210000"));
    control<QPushButton>(card, "btnPaste")->click();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText(), "2208907809\n\n0101210000");
    control<QPushButton>(card, "btnClear")->click();
    EXPECT_TRUE(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().isEmpty());

    // Export with an empty list removes an earlier report and says so.
    const QString report = QDir(UComVar::MyExePath).filePath(QStringLiteral("CodiesInfo.html"));
    {
        QFile old(report);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale");
    }
    ui.clear();
    control<QPushButton>(card, "btnToWord")->click();
    EXPECT_FALSE(QFile::exists(report));
    ASSERT_EQ(ui.shown.size(), 1u);

    // Import from a spreadsheet saved as CSV: the first column down to the first empty cell.
    const QString csv = home.path() + QStringLiteral("/codes.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"2208907809\";x\n 0101210000 ,y\n0101291000\n\n8703231981\n");
    }
    card->PickSpreadsheetFile = [csv] { return csv; };
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText(),
              "2208907809\n0101210000\n0101291000\n");
    // A file that cannot be read says so, and why.
    const QString missing = home.path() + QStringLiteral("/missing.ods");
    card->PickSpreadsheetFile = [missing] { return missing; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_TRUE(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().isEmpty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Не удалось прочитать файл \"" + missing + "\" как таблицу.\r\nФайл \"" +
                                    missing + "\" не найден");
    EXPECT_FALSE(ui.shown[0].text.contains("EXCEL"));

    // A report for two codes with a blank line between: three blocks, the middle one empty; the
    // card describes its own code afterwards.
    control<QPlainTextEdit>(card, "mmCodes")->setPlainText(QStringLiteral("2208907809\n\n0101291000"));
    ui.clear();
    control<QPushButton>(card, "btnToWord")->click();
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromLocal8Bit(f.readAll());
    EXPECT_TRUE(html.contains("charset=windows-1251"));
    EXPECT_EQ(html.count(QString(71, QLatin1Char('*'))), 3);
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "0101210000");
    EXPECT_EQ(control<QLineEdit>(card, "edDEI")->text(), "Количество штук");

    ui.clear();
    control<QPushButton>(card, "btnToPdf")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Извините, эта опция находится в стадии реализации!");
}

TEST_F(GoodInfoCard, CodeImportIsBoundedAndCanBeCancelled) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    const QString csv = home.path() + QStringLiteral("/many.csv");
    const auto writeCodes = [&csv](qsizetype count) {
        QFile f(csv);
        return f.open(QIODevice::WriteOnly) &&
               f.write(QByteArray("2208907809\n").repeated(count)) == count * 11;
    };
    card->PickSpreadsheetFile = [csv] { return csv; };

    // More codes than the list holds: the first ones are taken and the message counts both.
    ASSERT_TRUE(writeCodes(GoodInfo::MaxListCodes + 3));
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().count(QLatin1Char('\n')),
              GoodInfo::MaxListCodes);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Из таблицы взято кодов: 1000, не взято: 3.\r\nСписок кодов и "
                                             "справка по нему вмещают не более 1000 кодов."});

    // Exactly as many as it holds: no message.
    ASSERT_TRUE(writeCodes(GoodInfo::MaxListCodes));
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().count(QLatin1Char('\n')),
              GoodInfo::MaxListCodes);
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    // A long column reports its progress; cancelling it takes nothing.
    ASSERT_TRUE(writeCodes(200000));
    int asked = 0;
    card->ImportProgress = [&asked](int) { return ++asked < 2; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().isEmpty());
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(GoodInfoCard, CodeListFromASpreadsheetOfTheSpreadsheetProgram) {
    // A workbook made from CSV by the spreadsheet program, read back through its first sheet.
    platform::office::setSofficeProgram(std::nullopt);
    ASSERT_FALSE(platform::office::findSoffice().isEmpty()) << "LibreOffice is part of the build's packages";
    const QString csv = home.path() + QStringLiteral("/sheet.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2208907809\n8703231981\n\n3901109000\n");
    }
    QString error;
    const QString ods = platform::office::convertTo(csv, QStringLiteral("ods"),
                                                    home.path() + QStringLiteral("/ods"), 120000, &error);
    ASSERT_FALSE(ods.isEmpty()) << error.toStdString();
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    card->PickSpreadsheetFile = [ods] { return ods; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join("|").toStdString();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText(), "2208907809\n8703231981\n");
}

TEST_F(GoodInfoCard, ASpreadsheetCellOfSeveralLinesIsOneCodeAndAnUnreadableFileSaysWhy) {
    platform::office::setSofficeProgram(std::nullopt);
    ASSERT_FALSE(platform::office::findSoffice().isEmpty()) << "LibreOffice is part of the build's packages";
    // A flat spreadsheet whose first cell holds two lines, the second in quotes.
    const QString fods = home.path() + QStringLiteral("/lines.fods");
    {
        QFile f(fods);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Codes">
<table:table-row><table:table-cell office:value-type="string"><text:p>2208907809</text:p><text:p>"водка", 40%</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>a</text:p><text:p>b</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>0101210000</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)");
    }
    // A file that is no spreadsheet at all.
    const QString broken = home.path() + QStringLiteral("/broken.ods");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("PK\x03\x04", 4) + QByteArray(64, '\xFF'));
    }
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);

    card->PickSpreadsheetFile = [fods] { return fods; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join("|").toStdString();
    EXPECT_EQ(control<QPlainTextEdit>(card, "mmCodes")->toPlainText(),
              "2208907809 \"водка\", 40%\n0101210000\n");

    card->PickSpreadsheetFile = [broken] { return broken; };
    ui.clear();
    control<QPushButton>(card, "btnFromExcel")->click();
    EXPECT_TRUE(control<QPlainTextEdit>(card, "mmCodes")->toPlainText().isEmpty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.startsWith("Не удалось прочитать файл \"" + broken + "\" как таблицу.\r\n"))
        << ui.shown[0].text.toStdString();
    EXPECT_FALSE(ui.shown[0].text.contains("EXCEL"));
}

TEST_F(GoodInfoCard, EveryControl) {
    KordoTest::ReestrTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    KordoTest::ReestrEnvironment env(server.baseUrl(), server.caFile());
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(QStringLiteral("2208907809"), false));
    KordoTest::UseEveryControl(
        [this]() -> QWidget* {
            frm->hooks.GoodInfo();
            auto* card = frm->findChild<TfrmGoodInfo*>();
            control<QPlainTextEdit>(card, "mmCodes")->setPlainText(QStringLiteral("2208907809"));
            control<QComboBox>(card, "cmbxOrCountry")->setCurrentIndex(0);
            return card;
        },
        ui);
}

namespace {

// Whether the whole of w lies inside the visible part of area.
bool wholeIn(const QWidget* w, const QWidget* area) {
    const QRect r(w->mapTo(area->window(), QPoint(0, 0)), w->size());
    const QRect visible(area->mapTo(area->window(), QPoint(0, 0)), area->size());
    return w->isVisible() && visible.contains(r);
}

} // namespace

TEST_F(GoodInfoCard, OpensAtItsSizeAndShrinksToA1024By768ScreenWithEveryControlReachable) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->height(), TfrmGoodInfo::DesignHeight);
    for (bool codies : {false, true}) {
        SCOPED_TRACE(codies ? "with the code list" : "without the code list");
        if (codies)
            control<QPushButton>(card, "btnCodies")->click();
        EXPECT_LE(card->width(), 1024);
        // Lower than a 768-pixel screen leaves room for, title and panels included.
        card->resize(card->width(), 480);
        QApplication::processEvents();
        ASSERT_EQ(card->height(), 480);
        // The bottom row stays in view; the groups scroll to any of their controls.
        for (const char* name : {"edKod", "btnCodies", "btnShowDoc", "btnClose"})
            EXPECT_TRUE(wholeIn(control<QWidget>(card, name), card)) << name;
        const char* const names[] = {"edValDate",
                                     "rbImport",
                                     "rbExport",
                                     "cmbxTradeCountry",
                                     "cmbxOrCountry",
                                     "cmbxSendCountry",
                                     "btnShowTradeCountryInfo",
                                     "btnShowOrCountryInfo",
                                     "btnShowSendCountryInfo",
                                     "SpeedButton1",
                                     "SpeedButton2",
                                     "SpeedButton3",
                                     "edPay10Info",
                                     "btnTamSbor",
                                     "edPay20Info",
                                     "BtnTamPoshlina",
                                     "edPay27Info",
                                     "btnAkciz",
                                     "edPay29Info",
                                     "btnNDS",
                                     "edPaySborFfInfo",
                                     "btnSborFF",
                                     "edSborInfo",
                                     "btnShowSborImport",
                                     "edLicenseInfo",
                                     "btnLic",
                                     "edSertificatInfo",
                                     "btnSertif",
                                     "edDopInfo",
                                     "btnOtherSpec",
                                     "edDEI",
                                     "edBullCena",
                                     "btnSelFromBool",
                                     "btnShowBull",
                                     "Label12",
                                     "btnShowSubstCodes"};
        auto* scroll = control<QScrollArea>(card, "scrGroups");
        QScrollBar* bar = scroll->verticalScrollBar();
        for (const char* name : names) {
            QWidget* w = control<QWidget>(card, name);
            // Scrolled so that the control stands in the middle of the view, as far as it goes.
            const int y = w->mapTo(scroll->widget(), QPoint(0, 0)).y();
            bar->setValue(y - (scroll->viewport()->height() - w->height()) / 2);
            QApplication::processEvents();
            EXPECT_TRUE(wholeIn(w, scroll->viewport())) << name;
        }
        if (codies) {
            for (const char* name : {"btnCopy", "btnToPdf", "mmCodes"})
                EXPECT_TRUE(wholeIn(control<QWidget>(card, name), card)) << name;
        }
    }
}

TEST_F(GoodInfoCard, ACutLineShowsItsWholeTextAsAHint) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    const auto hintOf = [](QLineEdit* field) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        const QPoint at(5, 5);
        QHelpEvent help(QEvent::ToolTip, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString longText =
        QStringLiteral("Ставка импортной таможенной пошлины 10%, но не менее 0,5 доллара США "
                       "за 1 кг, по ставкам стран с режимом наибольшего благоприятствования");
    for (QLineEdit* field : {control<QLineEdit>(card, "edPay20Info"), control<QLineEdit>(card, "edDopInfo"),
                             control<QLineEdit>(card, "edBullCena")}) {
        field->setText(longText);
        field->setCursorPosition(0);
        EXPECT_TRUE(KordoTariff::IsTextCut(field));
        EXPECT_EQ(hintOf(field), longText) << field->objectName().toStdString();
        field->setText(QStringLiteral("10%"));
        EXPECT_EQ(hintOf(field), QString()) << field->objectName().toStdString();
    }
    QToolTip::hideText();
}

TEST_F(GoodInfoCard, TheDateIsRedButNotItsArrowAndTheCodeListIsCentred) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    auto* date = control<QDateEdit>(card, "edValDate");
    date->setDate(QDate(2024, 3, 15));
    ASSERT_NE(date->text(), UGlVar::VersDate);
    const QImage image = date->grab().toImage();
    const int arrowWidth = 20;
    int redText = 0, redArrow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++(x >= image.width() - arrowWidth ? redArrow : redText);
        }
    EXPECT_GT(redText, 20);
    EXPECT_EQ(redArrow, 0);

    control<QPushButton>(card, "btnCodies")->click();
    auto* codes = control<QPlainTextEdit>(card, "mmCodes");
    codes->setPlainText(QStringLiteral("2208907809\n0101210000"));
    QApplication::processEvents();
    const QRect start = codes->cursorRect(QTextCursor(codes->document()));
    const int textWidth = codes->fontMetrics().horizontalAdvance(QStringLiteral("2208907809"));
    EXPECT_NEAR(start.left(), (codes->viewport()->width() - textWidth) / 2, 6);
}

TEST_F(GoodInfoCard, TheWholeReportWithoutCountriesHasNoCountryNote) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    control<QDateEdit>(card, "edValDate")->setDate(QDate(2025, 6, 1));
    // The boxes start with one empty item, the choice of no country.
    for (QComboBox* box :
         {control<QComboBox>(card, "cmbxTradeCountry"), control<QComboBox>(card, "cmbxOrCountry"),
          control<QComboBox>(card, "cmbxSendCountry")}) {
        EXPECT_EQ(box->findText(QString()), 0);
        EXPECT_NE(box->itemText(1), QString());
        box->setCurrentIndex(0);
        EXPECT_EQ(box->currentIndex(), -1);
    }
    EXPECT_EQ(control<QLabel>(card, "lbOrCountry")->text(), "Не выбрана");
    control<QPushButton>(card, "btnShowDoc")->click();
    EXPECT_FALSE(CustVars::GoodInfoString.isEmpty());
    EXPECT_FALSE(CustVars::GoodInfoString.contains("двойная ставка таможенной пошлины не применяется"));
    // A country without the status still gets the note.
    auto* origin = control<QComboBox>(card, "cmbxOrCountry");
    origin->setCurrentIndex(origin->findText(QStringLiteral("АЛБАНИЯ")));
    control<QPushButton>(card, "btnShowDoc")->click();
    EXPECT_TRUE(CustVars::GoodInfoString.contains("двойная ставка таможенной пошлины не применяется"));
}
