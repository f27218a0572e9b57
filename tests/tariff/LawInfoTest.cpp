// The HTML pages behind the goods card's lines and the whole goods report: their date branches at
// the switch days, the privilege paragraphs, and how sections share one line list.

#include "acts/ActData.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/goodscard/CustFunLawInfo.h"
#include "tariff/goodscard/GoodInfoCardLines.h"

#include <gtest/gtest.h>

using namespace CustFun;
using namespace CustType;

namespace {

// Turns a dd.mm.yyyy literal into the date type that the calculation date and the reference
// functions take.
TDateTime D(const char* s) {
    return SysUtils::StrToDate(QString::fromLatin1(s));
}

// Splits a page at its CRLFs and drops the one empty item that a closing CRLF leaves, so
// "a\r\nb\r\n" gives two lines and an empty page gives none. Only one item goes, so a blank last
// line of the page itself would still be counted.
QStringList lines(const QString& text) {
    QStringList l = text.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The pages are built in the shared list CustVars::SlLawInfo from the global date, act list and
// levy memo. Resetting these around each test keeps the exact line counts below independent of the
// order the tests run in.
class LawInfo : public ::testing::Test {
protected:
    void SetUp() override {
        CustVars::ResetForTests();
        acts::ClearTableReplacements();
    }
    void TearDown() override {
        acts::ClearTableReplacements();
        CustVars::ResetForTests();
    }
    // Appends an act that grants a privilege for one payment. No regime is set, and the sections
    // below still show it. Acts add up within a test, so a second call joins the first.
    void privilege(PayNoList pay, const QString& info) {
        TTnvedCodeInfoRec r;
        r.PayNoSet.include(pay);
        r.SpecialTypeSet.include(stLgota);
        r.InfoStr = info;
        CalcContext::AppendAct(r);
    }
    platform::ui::ScriptedUi ui;
};

// The reference lines of the fee page without their <BR>, which the page holds as a line of its
// own.
const char* const L700 = "Смотри <A HRef=RQ030431.htm>ПКМ РУз № 700 от 09.11.2020 г. \"Об утверждении ставок "
                         "таможенных сборов\"</A>";
const char* const L55 =
    "Смотри <A HRef=RQ036047.htm>ПКМ РУз № 55 от 31.01.2025 г.</A> \"Об утверждении ставок "
    "таможенных сборов\"";

} // namespace

// The page goes by the date string it is given, not by the calculation date, which this test never
// sets.
TEST_F(LawInfo, FeePageByItsOwnDate) {
    // The first argument tells the page to clear the shared line list before filling it, so
    // successive calls don't pile up.
    auto page = [](const char* date, bool medicines = false) {
        return lines(FillPay10LawInfo2(true, "ИМ", "3004000000", false, medicines, false, false, date, true));
    };
    // This is the last day with the older decree alone. From 01.05.2025 to 31.12.2025 the page has
    // 11 lines: the older decree first, then a notice, with the newer decree at index 9. From
    // 01.01.2026 only the newer one is left.
    EXPECT_EQ(page("30.04.2025"), (QStringList{L700, "<BR>"}));
    const QStringList may = page("01.05.2025");
    ASSERT_EQ(may.size(), 11);
    EXPECT_EQ(may[0], L700);
    EXPECT_EQ(may[3], "<B>Внимание!</B>");
    EXPECT_EQ(may[5], "Подпункты «а» и «б» пункта 1 и пункта 3 Ставок таможенных пошлин , утвержденных "
                      "постановлением ");
    EXPECT_EQ(may[9], L55);
    EXPECT_EQ(page("31.12.2025").size(), 11);
    EXPECT_EQ(page("01.01.2026"), (QStringList{L55, "<BR>"}));
    // The medicines flag adds its own paragraph below the reference, starting at index 3.
    const QStringList medicines = page("01.07.2021", true);
    ASSERT_EQ(medicines.size(), 6);
    EXPECT_TRUE(medicines[3].startsWith("С 1 июля 2019 года"));
    // The 2015 date falls in an earlier branch, which states the rate itself above the reference.
    const QStringList old = page("15.05.2015");
    ASSERT_EQ(old.size(), 5);
    EXPECT_EQ(old[0], "Ставка таможенных сборов 0,2 %");
    EXPECT_EQ(old[2], "Смотри <A HRef=RQ004991.htm>ПКМ РУз № 204 от 30.04.1999г.</A>");
    // A date that is no date adds no branch: the list stays as it was.
    CustVars::SlLawInfo.Clear();
    CustVars::SlLawInfo.Add("before");
    EXPECT_EQ(FillPay10LawInfo2(false, "ИМ", "3004000000", false, false, false, false, "31.02.2025", true),
              "before\r\n");
    // The list still holds "before" from the previous call. The empty result shows that clearing
    // happens even when an empty date adds nothing.
    EXPECT_EQ(FillPay10LawInfo2(true, "ИМ", "3004000000", false, false, false, false, "", true), "");
}

// Unlike the page, this part is returned as one string joined with <BR>. For ЭК10 it also names
// the appendix that sets the rate of that regime.
TEST_F(LawInfo, FeePartOfTheReportByCalculationDate) {
    CustVars::DateOfCalc = D("01.01.2021");
    EXPECT_EQ(
        GetStringPay10LawInfo2("ИМ", "0101000000", false, false, false, false, "01.01.2021"),
        "Смотри <A HRef=\"RQ030431.htm\">ПКМ № 700 от 09.11.2020 г.</A> \"Об утверждении ставок таможенных "
        "сборов\"");
    CustVars::DateOfCalc = D("31.12.2020");
    EXPECT_EQ(
        GetStringPay10LawInfo2("ЭК10", "0101000000", false, false, false, false, "15.05.2015"),
        "Ставка таможенных сборов 0,1 %<BR>Для режима ЭК10 ставка = 0,1 %<BR>Смотри <A HRef=rq004991.htm>ПКМ "
        "РУз № 204 от 30.04.1999г.</A><BR>Смотри <A HRef=RQ009121.htm#прил2>Приложение № 2 к ПП-1604 от "
        "25.08.2011 г.</A>");
    // The part must leave the shared list alone, or its text would turn up among the lines of
    // other sections.
    EXPECT_TRUE(CustVars::SlLawInfo.Count() == 0);
}

// Each pair of neighbouring days pins a switch: nothing up to 31.12.2012, then a decree from
// 01.01.2013, another decree from 01.10.2017, and the Tax Code in place of decrees from
// 01.01.2021.
TEST_F(LawInfo, ExciseReferenceWindows) {
    EXPECT_EQ(GetRefStringForGoodInfo27(D("31.12.2012")), "");
    EXPECT_TRUE(GetRefStringForGoodInfo27(D("01.01.2013")).contains("ПП-1887"));
    EXPECT_TRUE(GetRefStringForGoodInfo27(D("30.09.2017")).contains("ПП-2699"));
    EXPECT_TRUE(GetRefStringForGoodInfo27(D("01.10.2017")).contains("ПП-3303"));
    EXPECT_EQ(GetRefStringForGoodInfo27(D("31.12.2020")),
              "Смотри <A HRef=RQ010309.htm#Прил2>Приложение № 2</A> к Постановлению Президента РУз <A "
              "HRef=RQ026320.htm> № ПП-3818 от 29.06.2018 г.</A><BR>");
    EXPECT_EQ(
        GetRefStringForGoodInfo27(D("01.01.2021")),
        "Смотри <A HRef=RQ029043.htm#ст289>статью 289 Налогового кодекса Республики Узбекистан</A><BR>");
}

TEST_F(LawInfo, ExportDutyPageReferencesByDate) {
    // The page takes no date argument, so the helper sets the calculation date before each call.
    auto page = [](const char* date) {
        CustVars::DateOfCalc = D(date);
        return FillPay25LawInfo("10 %", true);
    };
    // Three states within one year: on 19.04.2025 decree № 67 is not yet named, from 20.04.2025 it
    // is, and on 01.07.2025 it is gone again and the appendix to decree № 47 is named.
    const QString apr19 = page("19.04.2025");
    EXPECT_TRUE(apr19.startsWith("Ставка экспортной таможенной пошлины - 10 %<BR><BR>\r\n"));
    EXPECT_TRUE(apr19.contains("ЗРУ-689"));
    EXPECT_FALSE(apr19.contains("№ 67 от"));
    EXPECT_TRUE(page("20.04.2025").contains("№ 67 от 18.04.2025"));
    const QString jul = page("01.07.2025");
    EXPECT_FALSE(jul.contains("№ 67 от"));
    EXPECT_TRUE(
        jul.contains("<BR>Смотри <A HRef=RQ036027.htm#прил1>Приложение № 1</A> к Указу Президента РУз № 47 "
                     "от 14.03.2025 г."));
    // On this earlier date no reference applies and the page is the rate heading alone.
    EXPECT_EQ(lines(page("30.04.2021")), QStringList{"Ставка экспортной таможенной пошлины - 10 %<BR><BR>"});
}

// The section is a heading, "<p>", the references of the date's branch and "</p>", followed by a
// country note or privilege paragraphs where they apply. The counts check which branch ran without
// quoting all its text.
TEST_F(LawInfo, ImportDutySectionBranchesNoteAndPrivilege) {
    CustVars::DateOfCalc = D("15.06.2017");
    QStringList l = lines(FillPay20LawInfo("000", "5 %", true));
    EXPECT_EQ(l.front(), "Ставка импортной таможенной пошлины:<BR>5 %");
    EXPECT_EQ(l.size(), 2 + 10 + 1); // heading, "<p>", branch A up to 31.08.2017, "</p>"
    CustVars::DateOfCalc = D("09.09.2017");
    EXPECT_EQ(lines(FillPay20LawInfo("000", "5 %", true)).size(), 2 + 12 + 1);
    // From this date the branch is a single reference, so the four lines put it at index 2, where
    // the next checks look for it.
    CustVars::DateOfCalc = D("01.10.2017");
    l = lines(FillPay20LawInfo("000", "5 %", true));
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[2].contains("ПП-3303"));
    CustVars::DateOfCalc = D("01.01.2019");
    EXPECT_TRUE(lines(FillPay20LawInfo("000", "5 %", true))[2].contains("ПП-3818"));
    // The protocol of 03.01.2025 and the note of the decree of 31.05.2022 for a country with neither flag.
    CustVars::DateOfCalc = D("01.04.2025");
    l = lines(FillPay20LawInfo("008", "5 %", true));
    // Heading, "<p>", a reference, the protocol, "</p>" and the country note: six lines, with the
    // protocol at index 3 and the note last.
    ASSERT_EQ(l.size(), 6);
    EXPECT_TRUE(l[3].startsWith("<br><br>Смотри <A HRef=RQ036018.htm#>Протокол</A>"));
    EXPECT_TRUE(
        l[5].startsWith("<p><B>Обратите внимание</B>, что в соответствии с <A HRef=RQ032428.htm>пунктом 1 "
                        "УП-145 от 31.05.2022 г.</A>"));
    EXPECT_TRUE(
        l[5].endsWith("<B>(мы показываем не двойную, а одинарную ставку таможенной пошлины).</B></p>"));
    EXPECT_EQ(lines(FillPay20LawInfo("000", "5 %", true)).size(), 5); // "000": no note
    // One line fewer than on 01.04.2025 for the same "000".
    CustVars::DateOfCalc = D("01.01.2026");
    EXPECT_EQ(lines(FillPay20LawInfo("000", "5 %", true)).size(), 4);
    // Privilege paragraphs.
    privilege(Pay20, "<b>Doc</b>");
    l = lines(FillPay20LawInfo("000", "0 %", true));
    // The four lines of this date plus four for the privilege: its heading at index 4, the act's
    // own text, the zero rate and a closing line.
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[4],
              "<p><B>Следующие документы предоставляют для данного товара льготу по уплате пошлины:</B></p>");
    EXPECT_EQ(l[5], "<b>Doc</b>");
    EXPECT_EQ(l[6], "<p>Ставка импортной таможенной пошлины с учётом льгот - 0%</p>");
}

TEST_F(LawInfo, ExciseAndVatSections) {
    // The last day before the decree of 06.02.2018 takes effect; the next step moves one day on
    // and finds that decree at index 5.
    CustVars::DateOfCalc = D("05.02.2018");
    QStringList l = lines(FillPay27LawInfo("без акциза", "0101000000", true));
    EXPECT_EQ(l[0], "Ставка акциза на импорт - без акциза<BR>");
    EXPECT_TRUE(l[1].contains("ПП-3454"));
    EXPECT_EQ(l[3], "Норма безакцизного ввоза товара физическими лицами, для собственных нужд - .<BR>");
    CustVars::DateOfCalc = D("06.02.2018");
    l = lines(FillPay27LawInfo("x", "", true));
    EXPECT_EQ(l[5], " <A HRef=RQ0256443.htm>Постановлением Президента РУз № ПП-3512 от 06.02.2018 г.</A>");
    CustVars::DateOfCalc = D("01.05.2025");
    privilege(Pay27, "DOC27");
    l = lines(FillPay27LawInfo("x", "", true));
    // The zero rate goes straight below the heading and pushes the references down, while the
    // act's text comes near the end, third from last, ahead of the closing advice.
    EXPECT_EQ(l[1], "Ставка таможенного акциза с учётом льгот - 0%<BR>");
    EXPECT_EQ(l[6], " <A HRef=RQ036137.htm> ПКМ РУз № 244 от 19.04.2025</A> \"О мерах по дальнейшему "
                    "совершенствованию");
    EXPECT_EQ(l.last(),
              "Решение о применение льгот, а следовательно и о применении нулевой ставки принимается на "
              "основании анализа завозимой номенклатуры товара, товаросопроводительной документации и "
              "других имеющихся в текущей ситуации обстоятельств и условий.");
    EXPECT_EQ(l[l.size() - 3], "DOC27");
    // The list already holds a privilege, but for payment 27. The VAT page filters by its own
    // payment number, so it stays at one line until an act for Pay29 is added.
    EXPECT_EQ(lines(FillPay29LawInfo("12 %", true, "")), QStringList{"Ставка НДС - 12 %<BR>"});
    privilege(Pay29, "DOC29");
    l = lines(FillPay29LawInfo("12 %", true, ""));
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[1], "Ставка НДС с учётом льгот - 0%<BR>");
    EXPECT_EQ(l[3], "DOC29");
}

TEST_F(LawInfo, LevyOnIndividualsByDateOnly) {
    // Sets the calculation date and then fills the page, with the goods code as the only other
    // thing that varies.
    auto page = [](const char* date, const char* code) {
        CustVars::DateOfCalc = D(date);
        return FillSborFfLawInfo(code, "x", true);
    };
    // Two different codes on one date give the same page: the code has no influence, so the calls
    // below can leave it empty.
    EXPECT_EQ(page("01.06.2025", "0101000000"), page("01.06.2025", "8703000000"));
    EXPECT_TRUE(page("16.04.2015", "")
                    .contains("<b>Норма беспошлинного ввоза товаров физическими лицами составляет:</b>"));
    // The free allowance is counted per calendar month from 17.04.2015 to 19.07.2018 and per
    // calendar quarter from 20.07.2018.
    EXPECT_TRUE(page("17.04.2015", "").contains("в календарный месяц"));
    EXPECT_TRUE(page("19.07.2018", "").contains("в календарный месяц"));
    EXPECT_TRUE(page("20.07.2018", "").contains("в календарный квартал"));
    const QString may = page("01.05.2025", "");
    EXPECT_TRUE(may.contains("<BR>через автомобильные (пешеходные) пункты пропуска — 300 долларов США;"));
    EXPECT_TRUE(
        may.contains("<BR><BR><b>Следует обратить внимание на</b> <A HRef=RQ036137.htm>Пункт 3 ПКМ РУз № 244 "
                     "от 19.04.2025 г.</A>:"));
    // The reference first appears on 01.01.2020, so the day before must not have it.
    EXPECT_FALSE(page("31.12.2019", "").contains("RQ028804.htm"));
    EXPECT_TRUE(page("01.01.2020", "").contains("RQ028804.htm"));
    EXPECT_TRUE(page("01.01.2020", "").startsWith("<B>Для коммерческих целей: Отменён.</B>\r\n<BR>\r\n"));
}

// The page is a copy of the memo that ShowPaySborImportInfo prepares, so that call has to come
// first in real use. The argument plays no part, "old" is cleared away, and the bare line feed
// comes back as a CRLF with one more at the end.
TEST_F(LawInfo, ImportLevyPageCopiesTheMemo) {
    CustVars::SlLawInfo.Add("old");
    CustVars::SborNaImportStrForMemo = "a\nb";
    EXPECT_EQ(FillSborImportLawInfo("ignored"), "a\r\nb\r\n");
}

namespace {

// The card's whole report from given line texts.
QString wholeReport(bool exportRegime, const char* trade, const char* origin) {
    // The line texts are set by hand, so the report is tested without working out any rate. "fee"
    // and "DUTY" are words no real line has, which makes them easy to find in the output.
    GoodInfo::TGoodInfoQuery q;
    q.Code = QStringLiteral("0101210000");
    q.Export = exportRegime;
    q.TradeName = QString::fromUtf8(trade);
    q.OrName = QString::fromUtf8(origin);
    GoodInfo::TGoodInfoLines l;
    l.edPay10Info = QStringLiteral("fee");
    l.edPay20Info = QStringLiteral("DUTY");
    l.edPay27Info = QStringLiteral("без акциза");
    l.edPay29Info = QStringLiteral("Без НДС");
    l.edPaySborFfInfo = QStringLiteral("Без сборов");
    l.edLicenseInfo = QStringLiteral("Лицензия не требуется");
    l.edSertificatInfo = QStringLiteral("Сертификат не требуется");
    return GoodInfo::WholeReportOf(q, l);
}

} // namespace

TEST_F(LawInfo, WholeReportForExportKeepsTheImportDutyHeading) {
    CustVars::DateOfCalc = D("01.06.2025");
    const QStringList l = lines(wholeReport(true, "АЛБАНИЯ", "НЕИЗВЕСТНА"));
    ASSERT_GT(l.size(), 20);
    EXPECT_EQ(l[0], "<p><b> Товарная позиция: <font color=\"#0000FF\">0101210000</b></font></p>");
    EXPECT_EQ(l[1], "<p><b>Режим: </b>Экспорт</p>");
    // indexOf compares whole lines, so the heading must match in full. It gives -1 when the line
    // is missing, and the assertion on it stops the test before a neighbouring line is read at a
    // wrong index.
    const int duty = l.indexOf("<b>Пошлина: </b><BR>");
    ASSERT_GT(duty, 0);
    EXPECT_EQ(l[duty + 1], "Ставка импортной таможенной пошлины:<BR>DUTY");
    const int levy = l.indexOf("<b>Сбор на экспорт: </b><BR>");
    // The two levy sections exclude each other: an export report has the export levy and no
    // heading for the import one.
    ASSERT_GT(levy, 0);
    EXPECT_EQ(l[levy + 1], "Без сборов");
    EXPECT_EQ(l.indexOf("<b>Сбор на импорт: </b><BR>"), -1);
    // The heading of the last section is the last line but one, so a single line follows it.
    EXPECT_EQ(l.indexOf("<b>Другие особенности: </b><BR><BR>"), l.size() - 2);
    EXPECT_TRUE(l.contains("<b>Лицензия не требуется</b>"));
}

TEST_F(LawInfo, WholeReportWithoutACountryShowsNoCountryNote) {
    // The note that the single duty rate applies to a country without the most-favoured-nation
    // status belongs to a chosen country of origin only.
    const QString note = QStringLiteral("двойная ставка таможенной пошлины не применяется");
    // The note depends on the date as well as the country, so the day has to be one on which it
    // applies; the last check proves that it does, and gives the two negative ones their meaning.
    CustVars::DateOfCalc = D("01.06.2025");
    EXPECT_FALSE(wholeReport(false, "", "").contains(note));
    EXPECT_FALSE(wholeReport(false, "", "ГЕРМАНИЯ").contains(note)) << "a country with the status";
    EXPECT_TRUE(wholeReport(false, "", "АЛБАНИЯ").contains(note)) << "a country without the status";
}
