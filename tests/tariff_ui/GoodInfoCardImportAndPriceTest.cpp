// The goods card's code list from a workbook whose code column the spreadsheet program keeps as
// numbers, the register price that belongs to one code, date, regime and set of countries, and
// the register's answer in the main viewer.

#include "tests/tariff_ui/GoodInfoCardFixture.h"

#include "foundation/CustVars.h"
#include "foundation/UComVar.h"
#include "platform/office/LibreOffice.h"
#include "tariff/ui/goodscard/TfrmGoodInfo.h"
#include "tests/common/ProgramViewerHub.h"
#include "tests/common/QStringPrinter.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerHub.h"
#include "viewer/ui/ViewerPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Lets events run until the condition holds or a minute has passed.
bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(60000);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(20);
    return condition();
}

} // namespace

// A CSV opened by the spreadsheet program reads its codes as numbers, so the workbook it saves
// holds 403100000: the card takes back the zero, and names the lines that are no goods code.
TEST_F(GoodInfoCard, AWorkbookOfNumbersKeepsTheLeadingZeroAndNamesTheLinesThatAreNoCodes) {
    const QString xlsx =
        workbookFromCsv("0403100000\n0101210000\n2208907809\nmilk\n12345\n8703 23 198 1\n",
                        QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("codes"));
    ASSERT_FALSE(xlsx.isEmpty());

    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    control<QPushButton>(card, "btnCodies")->click(); // the list beside the card
    card->PickSpreadsheetFile = [xlsx] { return xlsx; };
    ui.clear();
    auto* memo = control<QPlainTextEdit>(card, "mmCodes");
    control<QPushButton>(card, "btnFromExcel")->click();
    ASSERT_TRUE(waitFor([memo] { return !memo->toPlainText().isEmpty(); }));
    EXPECT_EQ(memo->toPlainText(), "0403100000\n0101210000\n2208907809\nmilk\n12345\n8703 23 198 1\n");
    ASSERT_TRUE(waitFor([this] { return !ui.shown.empty(); }));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Из таблицы взяты строки, которые не коды ТН ВЭД: \"milk\", \"12345\" (всего "
                          "2).\r\nКод ТН ВЭД состоит из 10 цифр."});
}

// The register price is the price of the code, date, regime and countries it was asked for: any of
// them changed, or a request that fails, leaves the field empty.
TEST_F(GoodInfoCard, TheRegisterPriceIsEmptiedWhenWhatItWasAskedForChanges) {
    ASSERT_NO_FATAL_FAILURE(useRegisterStandIn());
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    auto* price = control<QLineEdit>(card, "edBullCena");
    const auto ask = [&] {
        control<QPushButton>(card, "btnSelFromBool")->click();
        return price->text();
    };
    auto* origin = control<QComboBox>(card, "cmbxOrCountry");
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"code",
         [&] {
             control<QLineEdit>(card, "edKod")->setText(QStringLiteral("2208907809"));
             QTest::keyClick(control<QLineEdit>(card, "edKod"), Qt::Key_Return);
         }},
        {"date", [&] { control<QDateEdit>(card, "edValDate")->setDate(QDate(2025, 3, 1)); }},
        {"regime", [&] { control<QRadioButton>(card, "rbExport")->click(); }},
        {"country", [&] { origin->setCurrentIndex(origin->findText(QStringLiteral("ГРУЗИЯ"))); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ask(), registerServer.minimumValue);
        c.change();
        EXPECT_TRUE(price->text().isEmpty());
    }
    // Nothing changed: the price stays, also when the card is filled again for its report.
    ASSERT_EQ(ask(), registerServer.minimumValue);
    control<QPushButton>(card, "btnRecalc")->click();
    EXPECT_EQ(price->text(), registerServer.minimumValue);
    // A request that fails leaves no price of the one before.
    registerServer.variant = KordoTest::ReestrTestServer::Variant::Status500;
    ui.clear();
    EXPECT_TRUE(ask().isEmpty());
    EXPECT_FALSE(ui.shown.empty());
}

// The register's answer: written to a file of the program folder, shown by the main viewer under
// that file's name and its caption, with the answer's page as the history item that brings it back.
TEST_F(GoodInfoCard, TheRegisterAnswerIsShownUnderItsFileAndComesBackThroughItsPage) {
    ASSERT_NO_FATAL_FAILURE(useRegisterStandIn());
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    control<QPushButton>(card, "btnShowBull")->click();
    ASSERT_FALSE(CustVars::ReestrTCInfoString.isEmpty());
    const QString shown = UGlVar::CurrShowFile;
    EXPECT_TRUE(shown.startsWith("ReestrTC_") && shown.endsWith(".htm")) << shown.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(UComVar::MyExePath).filePath(shown))) << shown.toStdString();
    ASSERT_GT(UGlVar::slShowHistory.Count(), 0);
    EXPECT_EQ(UGlVar::slShowHistory[UGlVar::slShowHistory.Count() - 1], "ReestrTCInfoString=0");
    EXPECT_EQ(UGlVar::slShowHistoryIndex, UGlVar::slShowHistory.Count() - 1);
    auto* view = frm->findChild<TfrmDocView*>(QStringLiteral("frmDocView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->panel()->shown().name, shown);
    EXPECT_EQ(view->panel()->shown().text, CustVars::ReestrTCInfoString);
    EXPECT_TRUE(
        view->windowTitle().startsWith("Выборка из реестра таможенной стоимости по коду 0101 21 000 0"))
        << view->windowTitle().toStdString();
    ASSERT_NE(KordoTest::ProgramViewerHub(), nullptr);
    const viewer::DocumentSource& source = KordoTest::ProgramViewerHub()->Source();
    EXPECT_EQ(source.GetSpecificSourceString("ReestrTCInfoString"), CustVars::ReestrTCInfoString);
    EXPECT_TRUE(source.IsNetworkPage(shown));
    EXPECT_TRUE(source.IsNetworkPage("ReestrTCInfoString"));
}
