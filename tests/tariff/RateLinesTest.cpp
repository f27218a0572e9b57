// The rate lines of the goods card: the list texts over fixture match lists, the export duty, the
// import-duty line's branches and the excise line's directions.

#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunRateLines.h"
#include "tariff/rates/CustFunRates.h"
#include "tests/acts/ActsTestSupport.h"

using namespace CustFun;
using namespace CustType;

namespace {

// Only the three rate fields are filled. Code range, dates and unit keep their defaults, which is
// enough because the tests put these rows straight into ArrCalcRate20, past the table lookup. The
// empty unit is printed as kilograms.
TRate20Rec duty(double proc, double eko, int kind) {
    TRate20Rec r;
    r.ProcRate = proc;
    r.EkoRate = eko;
    r.KindRate = kind;
    return r;
}

// A row with a percentage alone; a test that needs a specific amount sets the kind, amount, unit
// and currency afterwards.
TRate27Rec excise(double proc) {
    TRate27Rec r;
    r.ProcRate = proc;
    return r;
}

// Records a privilege for one payment in the calculation context, where the list texts find it.
// Nothing here takes it back, so checks that expect no note must come before the call.
void privilege(PayNoList pay) {
    TTnvedCodeInfoRec r;
    r.PayNoSet.include(pay);
    r.SpecialTypeSet.include(stLgota);
    CalcContext::AppendAct(r);
}

TRate25Rec exportRow(const char* mn, double proc, double eko, const char* unit, int kind) {
    TRate25Rec r;
    r.MinKod = QString::fromLatin1(mn);
    // The upper bound is the prefix filled up with nines to ten digits: "0101" gets six of them
    // and becomes "0101999999". The prefix must therefore not be longer than ten characters.
    r.MaxKod = r.MinKod + QString(10 - r.MinKod.size(), QLatin1Char('9'));
    r.SDate = QStringLiteral("01.01.2020");
    r.EDate = QStringLiteral("01.01.2100");
    r.ProcRate = proc;
    r.EkoRate = eko;
    r.EkoEdIzm = QString::fromLatin1(unit);
    r.KindRate = kind;
    return r;
}

// The end date stays empty, which the date rule reads as open, so the row holds on any date from
// 01.01.2020 on.
TRate20Rec importRow(const char* mn, double proc) {
    TRate20Rec r;
    r.MinKod = QString::fromLatin1(mn);
    r.MaxKod = r.MinKod + QString(10 - r.MinKod.size(), QLatin1Char('9'));
    r.SDate = QStringLiteral("01.01.2020");
    r.ProcRate = proc;
    return r;
}

} // namespace

using RateLines = ActsTest;

TEST_F(RateLines, ImportDutyListInEveryForm) {
    const QString none = "ставка пошлины для данного кода не найдена";
    for (auto form : {gisGoodInfoTEdit, gisTextString, gisHtmlString})
        EXPECT_EQ(GetRate20InfoString(form), none);
    // This form yields an empty text even when no row was found, where the other three give the
    // "not found" sentence.
    EXPECT_EQ(GetRate20InfoString(gisNone), "");

    // Kind 2 is a percentage with a minimum: 20 % but at least 0.3 per unit.
    CustVars::ArrCalcRate20 = {duty(20, 0.3, 2)};
    const QString i0 = GetStringFromArrCalcRate20Item(0);
    EXPECT_TRUE(i0.startsWith("20 %, но не менее 0,3 Долл. США за Килограмм")) << qPrintable(i0);
    // With one row the edit form adds a blank after the item, the place where the privilege note
    // goes; the text and HTML forms add nothing.
    EXPECT_EQ(GetRate20InfoString(gisGoodInfoTEdit), i0 + " ");
    EXPECT_EQ(GetRate20InfoString(gisTextString), i0);
    EXPECT_EQ(GetRate20InfoString(gisHtmlString), i0);
    // The note has its own leading blank, so the edit text now has two blanks before the bracket.
    // The HTML text of the duty stays as it was.
    privilege(Pay20);
    EXPECT_EQ(GetRate20InfoString(gisGoodInfoTEdit), i0 + "  (есть льготы)");
    EXPECT_EQ(GetRate20InfoString(gisHtmlString), i0);

    // With a second row the edit form shows only the pointer to the button, and the privilege
    // recorded above is no longer mentioned. The other two forms put their line break before each
    // item, the first one included.
    CustVars::ArrCalcRate20.push_back(duty(5, 0, 0));
    const QString i1 = GetStringFromArrCalcRate20Item(1);
    EXPECT_EQ(GetRate20InfoString(gisGoodInfoTEdit), "см. информацию по кнопке справа");
    EXPECT_EQ(GetRate20InfoString(gisTextString), "\r\n" + i0 + "\r\n" + i1);
    EXPECT_EQ(GetRate20InfoString(gisHtmlString), "<BR>" + i0 + "<BR>" + i1);
}

TEST_F(RateLines, ExciseListCarriesThePrivilegeNoteInEveryForm) {
    EXPECT_EQ(GetRate27InfoString(gisHtmlString), "без акциза");
    CustVars::ArrCalcRate27 = {excise(10)};
    // Unlike the duty list above, the excise list adds the note in the HTML and text forms too.
    privilege(Pay27);
    const QString i0 = GetStringFromArrCalcRate27Item(0);
    EXPECT_EQ(GetRate27InfoString(gisHtmlString), i0 + "  (есть льготы)");
    EXPECT_EQ(GetRate27InfoString(gisTextString), i0 + "  (есть льготы)");
    CustVars::ArrCalcRate27.push_back(excise(15));
    // The privilege is still recorded here, but a list of two rows carries no note.
    EXPECT_EQ(GetRate27InfoString(gisHtmlString), "<BR>" + i0 + "<BR>" + GetStringFromArrCalcRate27Item(1));
    EXPECT_EQ(GetRate27InfoString(gisGoodInfoTEdit), "см. информацию по кнопке справа");
}

TEST_F(RateLines, ExportDutyByKindOfRate) {
    // One row for each kind of rate: 0 is a percentage, 1 an amount per unit, 2 a percentage with
    // a minimum and 3 the sum of both. The end dates in 2100 keep them valid on the calculation
    // date set next.
    TariffTables::ScopedRate25 rows({exportRow("0101", 10, 0, "", 0), exportRow("0102", 0, 300, "168", 1),
                                     exportRow("0103", 10, 0.5, "", 2), exportRow("0104", 5, 2, "", 3)});
    CustVars::DateOfCalc = D("15.08.2025");
    // Rows "0103" and "0104" have no unit, and their texts are expected to name unit 166, the
    // kilogram. Row "0102" names unit 168 itself.
    const QString kg = GetSmallNameEdIzmFromKodUseArrEdIzm("166");
    const QString t = GetSmallNameEdIzmFromKodUseArrEdIzm("168");
    EXPECT_EQ(GetRate25InfoString(0, "0101000000", gisGoodInfoTEdit), "10 %");
    EXPECT_EQ(GetRate25InfoString(0, "0102000000", gisHtmlString), "300 $ за " + t);
    EXPECT_EQ(GetRate25InfoString(0, "0103000000", gisTextString), "10 %, но не менее 0,5 $ за " + kg);
    EXPECT_EQ(GetRate25InfoString(0, "0104000000", gisGoodInfoTEdit), "5 % + 2 $ за " + kg);
    // With a matching row this form gives an empty text, but without one the answer is "Без
    // пошлины" even in this form, as code 0105 shows.
    EXPECT_EQ(GetRate25InfoString(0, "0104000000", gisNone), "");
    EXPECT_EQ(GetRate25InfoString(0, "0105000000", gisNone), "Без пошлины");
    EXPECT_EQ(ShowPay25Info("ЭК", "", "", "", "0101000000", CustVars::DateOfCalc, gisGoodInfoTEdit, true),
              "10 %");
    // The same code and date as in the call before: only the direction differs, and an import has
    // no export duty line.
    EXPECT_EQ(ShowPay25Info("ИМ", "", "", "", "0101000000", CustVars::DateOfCalc, gisGoodInfoTEdit, true),
              "");
    // For an export the import-duty line hands out the export duty: the 10 % comes from the "0101"
    // row of the export table above.
    EXPECT_EQ(ShowPay20Info("ЭК", "", "", "", "0101000000", CustVars::DateOfCalc, gisGoodInfoTEdit, true),
              "10 %");
}

TEST_F(RateLines, ImportDutyLineBranches) {
    // Heading 0101 is the only one with a rate, so code 0202000000 reaches the branch for a
    // missing row.
    TariffTables::ScopedRate20 rows({importRow("0101", 10)});
    CustVars::DateOfCalc = D("01.06.2025");
    const TDateTime d = CustVars::DateOfCalc;
    EXPECT_EQ(ShowPay20Info("ИМ", "", "", "", "0202000000", d, gisGoodInfoTEdit, true),
              "0% (ставка пошлины для данного кода не определена в существующих нормативных документах)");
    // The call also leaves the rows it matched in ArrCalcRate20, and the expected text is built
    // from that list afterwards. The size is asserted first because item 0 is read next.
    const QString line = ShowPay20Info("ИМ", "156", "156", "156", "0101000000", d, gisGoodInfoTEdit, true);
    ASSERT_EQ(CustVars::ArrCalcRate20.size(), 1u);
    EXPECT_EQ(line, GetStringFromArrCalcRate20Item(0) + " ");
    // All three countries are free-trade partners.
    EXPECT_EQ(ShowPay20Info("ИМ", "031", "031", "031", "0101000000", d, gisGoodInfoTEdit, true),
              "Беспошлинно (Зона свободной торговли). ");
    // Transit gets an empty line although the table has a row for the code.
    EXPECT_EQ(ShowPay20Info("ТР", "", "", "", "0101000000", d, gisGoodInfoTEdit, true), "");
}

TEST_F(RateLines, ExciseLineByDirection) {
    // The answers for export and transit are the same on both dates, and the built-in excise table
    // is still in use here.
    for (const char* date : {"01.06.2020", "01.06.2025"}) {
        CustVars::DateOfCalc = D(date);
        EXPECT_EQ(ShowPay27Info("ЭК", "", "", "0101000000", gisHtmlString), "Без акциза");
        EXPECT_EQ(ShowPay27Info("ТР", "", "", "0101000000", gisHtmlString), "");
    }
    // An empty table makes the import lookup fail for any code. Its answer begins with a small
    // letter, while the export answer above begins with a capital one.
    TariffTables::ScopedRate27 rows({});
    CustVars::DateOfCalc = D("01.06.2025");
    EXPECT_EQ(ShowPay27Info("ИМ", "", "", "0101000000", gisHtmlString), "без акциза");
}

// The card's excise line names the currency its row's specific part is in; a currency the table
// lacks is said to be unknown, with no double blank: spirits of the built-in rows are rated per
// litre in currency "890".
TEST_F(RateLines, TheExciseLineNamesTheCurrencyOfItsRowOrSaysItIsUnknown) {
    CustVars::DateOfCalc = D("01.06.2025");
    // The line is the item text and a blank before the privilege note, empty here.
    const QString spirits = ShowPay27Info("ИМ", "", "", "2208907809", gisGoodInfoTEdit);
    EXPECT_EQ(spirits.toStdString(),
              "15000 (валюта с кодом 890 неизвестна) за Литр Спиртные напитки прочие ");
    EXPECT_FALSE(spirits.contains("  "));
    // Kind 1 takes the amount alone, so the percentage of 0 does not appear: 2 units of currency
    // 860 for unit 112, the litre.
    TRate27Rec named = excise(0);
    named.KindRate = 1;
    named.EKORate = 2;
    named.EkoEdIzm = "112";
    named.EkoVal = "860";
    TRate27Rec none = named;
    // The second row differs only in its missing currency, which must be said in words and not be
    // left as a gap between the amount and the unit.
    none.EkoVal.clear();
    CustVars::ArrCalcRate27 = {named, none};
    EXPECT_EQ(GetStringFromArrCalcRate27Item(0), "2 " + GetValNameByValKod("860") + " за Литр");
    // Without this check an empty currency name could satisfy the comparison above, since both
    // sides call the same lookup.
    EXPECT_FALSE(GetValNameByValKod("860").isEmpty());
    EXPECT_EQ(GetStringFromArrCalcRate27Item(1), "2 (валюта не указана) за Литр");
}
