// The goods card's code list from a workbook whose code column the spreadsheet program keeps as
// numbers, and the register price that belongs to one code, date, regime and set of countries.

#include "tests/tariff_ui/GoodInfoCardFixture.h"

#include "foundation/CustVars.h"
#include "platform/office/LibreOffice.h"
#include "tariff/ui/goodscard/TfrmGoodInfo.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/ReestrTestServer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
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
    KordoTest::ReestrTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    KordoTest::ReestrEnvironment env(server.baseUrl(), server.caFile());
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
        ASSERT_EQ(ask(), server.minimumValue);
        c.change();
        EXPECT_TRUE(price->text().isEmpty());
    }
    // Nothing changed: the price stays, also when the card is filled again for its report.
    ASSERT_EQ(ask(), server.minimumValue);
    control<QPushButton>(card, "btnRecalc")->click();
    EXPECT_EQ(price->text(), server.minimumValue);
    // A request that fails leaves no price of the one before.
    server.variant = KordoTest::ReestrTestServer::Variant::Status500;
    ui.clear();
    EXPECT_TRUE(ask().isEmpty());
    EXPECT_FALSE(ui.shown.empty());
}
