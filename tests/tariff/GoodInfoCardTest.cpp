// The headless refill of the goods card and the pages its buttons build.

#include "tariff/goodscard/GoodInfoCard.h"
#include "foundation/CustVars.h"
#include "tariff/TariffTables.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tests/acts/ActsTestSupport.h"

using namespace GoodInfo;

namespace {

// Sets the three inputs the tests vary; the other fields of the query keep their defaults.
TGoodInfoQuery query(const char* code, const char* date, bool exportRegime) {
    TGoodInfoQuery q;
    q.Code = QString::fromLatin1(code);
    q.Date = D(date);
    q.Export = exportRegime;
    return q;
}

} // namespace

using GoodInfoCard = ActsTest;

TEST_F(GoodInfoCard, RefillSetsTheCardsStateAndEveryFixedLine) {
    // Answers in place of the real dialogs, so the refill can run without a user.
    TariffDialogs::ScriptedTariffDialogs dialogs;
    TGoodInfoLines l;
    ASSERT_TRUE(FillGoodInfo(query("0000000001", "01.06.2025", false), l));
    // The refill also writes globals, so a later refill replaces the state of the card along with
    // its lines.
    EXPECT_EQ(CustVars::DateOfCalc, D("01.06.2025"));
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "0000000001");
    EXPECT_EQ(l.edPay10Info, "смотри информацию по кнопке справа");
    EXPECT_EQ(l.edPay29Info, "12 %");
    EXPECT_EQ(l.edPaySborFfInfo, "Без сборов");
    EXPECT_EQ(l.lbSborNa, "Сбор на импорт");
    EXPECT_EQ(l.edSborInfo, "Без сборов");
    EXPECT_EQ(l.edLicenseInfo, "Лицензия не требуется");
    EXPECT_EQ(l.edSertificatInfo, "Сертификат не требуется");
    EXPECT_EQ(l.edDopInfo, "Информация по кнопке справа");
    EXPECT_EQ(l.edDEI, "отсутствует");

    // Reuses the same lines object. Only the regime differs, so the changed label and VAT text
    // show that old values are overwritten.
    ASSERT_TRUE(FillGoodInfo(query("0000000001", "01.06.2025", true), l));
    EXPECT_EQ(l.lbSborNa, "Сбор на экспорт");
    EXPECT_EQ(l.edPay29Info, "Без НДС");
}

// The card is filled first, and the same query and lines are then passed to the page builder. A
// page is returned and also kept in the global that bears its name.
TEST_F(GoodInfoCard, PagesAreKeptInTheirGlobals) {
    TGoodInfoLines l;
    const TGoodInfoQuery q = query("0000000001", "01.01.2026", false);
    ASSERT_TRUE(FillGoodInfo(q, l));
    const auto fee = BuildGoodInfoPage("Pay10InfoString", q, l);
    ASSERT_TRUE(fee);
    EXPECT_EQ(*fee, CustVars::Pay10InfoString);
    EXPECT_TRUE(fee->startsWith("Смотри <A HRef=RQ036047.htm>ПКМ РУз № 55"));
    EXPECT_EQ(*BuildGoodInfoPage("Pay29InfoString", q, l), "Ставка НДС - 12 %<BR>\r\n");
    EXPECT_EQ(*BuildGoodInfoPage("LicenseInfoString", q, l), CustVars::LicenseInfoString);
    // An unknown name gives an empty result and not an empty page, so callers must test it before
    // reading the text.
    EXPECT_FALSE(BuildGoodInfoPage("NoSuchPage", q, l));
    // Ties the list of names to the builder: a name added to the list without a page to build
    // fails here.
    for (const QString& name : PageNames())
        EXPECT_TRUE(BuildGoodInfoPage(name, q, l)) << qPrintable(name);
    EXPECT_TRUE(
        CustVars::GoodInfoString.startsWith("<p><b> Товарная позиция: <font color=\"#0000FF\">0000000001"));
}

TEST_F(GoodInfoCard, EarlierEditionCodeOfTheDutyLine) {
    // Each pair is a code and its earlier code. 0101210001 has one candidate and 0101210002 has
    // two, which separates the silent case from the one that asks.
    TariffTables::ScopedSubst subst(
        {{"0101210001", "0101210000"}, {"0101210002", "0101210000"}, {"0101210002", "0101290000"}}, {}, {});
    TariffDialogs::ScriptedTariffDialogs dialogs;
    TGoodInfoLines l;
    // Several candidates: the user's choice.
    dialogs.answerSubstCode(TariffDialogs::SubstCodeAnswer{1});
    ASSERT_TRUE(FillGoodInfo(query("0101210002", "01.06.2025", false), l));
    ASSERT_EQ(dialogs.substRequests.size(), 1u);
    EXPECT_EQ(dialogs.substRequests[0].Candidates.size(), 2u);
    EXPECT_EQ(CustVars::CurrSubstKodTNVED, "0101290000");
    // Closed without a choice: the card's code.
    ASSERT_TRUE(FillGoodInfo(query("0101210002", "01.06.2025", false), l));
    // The single scripted answer was used up by the first refill, so this one acts as a closed
    // dialog. The earlier choice must not survive in the global.
    EXPECT_EQ(CustVars::CurrSubstKodTNVED, "0101210002");
    // One candidate: the card's own code, without asking.
    ASSERT_TRUE(FillGoodInfo(query("0101210001", "01.06.2025", false), l));
    // The count stays at 2, one request from each of the first two refills; the third asked
    // nothing.
    EXPECT_EQ(dialogs.substRequests.size(), 2u);
    EXPECT_EQ(CustVars::CurrSubstKodTNVED, "0101210001");
    // Before the 2025 edition: the card's code.
    ASSERT_TRUE(FillGoodInfo(query("0101210002", "31.05.2025", false), l));
    // 31.05.2025 is one day before the date used above. The code still has two candidates, yet no
    // question is asked.
    EXPECT_EQ(dialogs.substRequests.size(), 2u);
    EXPECT_EQ(CustVars::CurrSubstKodTNVED, "0101210002");
    EXPECT_EQ(CustVars::ArrAllSubstCodes.size(), 2u); // the chain is built whatever the date
}

// The report goes through other codes while a card is open, so the test fills a card first and
// checks at the end that its state is unchanged.
TEST_F(GoodInfoCard, CodeListReportBlocks) {
    TGoodInfoQuery q = query("0000000001", "01.06.2025", false);
    TGoodInfoLines l;
    ASSERT_TRUE(FillGoodInfo(q, l));
    // Kept for the last check; the report must leave the card's act records as they were.
    const auto cardActs = CustVars::ArrTnvedCodeInfoRec.size();
    // An empty list gives an empty string, while a list of entries without digits still gives a
    // full page with empty blocks.
    EXPECT_EQ(BuildCodeListReport({}, q), "");
    EXPECT_EQ(
        BuildCodeListReport({"", "no digits"}, q),
        "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></HEAD>"
        " <br> <BODY> <br><br><br>" +
            QString(71, '*') + "<br><br><br><br>" + QString(71, '*') + "<br><br><br> </BODY> <br> </HTML>");
    // Spaces in an entry are dropped, so 0101 21 000 0 is reported as 0101210000.
    const QString report = BuildCodeListReport({"0101 21 000 0", "", "0000000002"}, q);
    EXPECT_TRUE(report.contains(
        "</HEAD> <br> <BODY> <br><p><b> Товарная позиция: <font color=\"#0000FF\">0101210000"));
    // Each of the three entries ends with its own line of 71 asterisks, the empty one included, so
    // blocks keep matching the positions in the list.
    EXPECT_EQ(report.count(QString(71, '*')), 3);
    EXPECT_TRUE(report.contains(QString(71, '*') + "<br><br><br><br>" + QString(71, '*')));
    EXPECT_TRUE(report.contains("0000000002</b></font></p>"));
    EXPECT_TRUE(report.contains("Смотри <A HRef=\"RQ030431.htm\">ПКМ № 700"));
    // The last code reported was 0000000002, but the card's own code is still in place.
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "0000000001");
    EXPECT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), cardActs);
}
