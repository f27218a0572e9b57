// Date rule, code ranges, lookups by document and rate texts.

#include "foundation/CalcContext.h"
#include "foundation/CustConst.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunRates.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

using namespace CustFun;
using namespace CustType;
using SysUtils::EncodeDate;

namespace {

// The defaults make a plain percentage row: kind 0, no amount, no unit. An empty end date makes
// the row open-ended.
TRate20Rec duty(const char* min, const char* max, const char* s, const char* e, double proc, int kind = 0,
                double eko = 0, const char* unit = "") {
    TRate20Rec r;
    r.MinKod = QString::fromUtf8(min);
    r.MaxKod = QString::fromUtf8(max);
    r.SDate = QString::fromUtf8(s);
    r.EDate = QString::fromUtf8(e);
    r.ProcRate = proc;
    r.KindRate = kind;
    r.EkoRate = eko;
    r.EkoEdIzm = QString::fromUtf8(unit);
    return r;
}

} // namespace

// The coverage lists the rate rows that no calculation date can select: exactly the rows that
// the date rule finds valid not even on their own start date. The two import-duty rows without
// dates are held but never apply.
TEST(TariffTables, RateRowsThatApplyOnNoDayAreListedApart) {
    // Testing a row on its own start date is enough: both ends belong to the range, so if the
    // start fails, the dates are missing, unreadable or in reverse order, and no other day can
    // pass. The lambda is generic because the tables have different row types.
    const auto ranges = [](auto rows) {
        QStringList out;
        for (const auto& r : rows)
            if (!IsValidCustDate(r.SDate, r.SDate, r.EDate))
                out << r.MinKod + " to " + r.MaxKod;
        return out;
    };
    // The keys must equal the names that AllTables() reports, since the loop below looks the
    // expected lists up by them.
    const QHash<QString, QStringList> byRule = {
        {"Rate20.ArrRate20", ranges(TariffTables::ArrRate20())},
        {"Rate25.ArrRate25", ranges(TariffTables::ArrRate25())},
        {"Rate27.ArrRate27", ranges(TariffTables::ArrRate27())},
        {"ArrImp.ArrPp393_12102022", ranges(TariffTables::ArrPp393_12102022())},
        {"ArrImp.ArrProtokolMKRVTO_03012025", ranges(TariffTables::ArrProtokolMKRVTO_03012025())},
    };
    EXPECT_EQ(byRule.value("Rate20.ArrRate20"),
              (QStringList{"3403 to 3403109999", "8701291012 to 8701291018"}));
    for (const auto& t : TariffTables::AllTables()) {
        SCOPED_TRACE(t.Name.toStdString());
        QStringList listed, why;
        for (const auto& r : t.NeverApplying) {
            listed << r.Rows;
            why << r.Why;
        }
        // A table without an entry in byRule gets an empty list from value(), so it must report no
        // such rows at all. The order of the rows counts as well.
        EXPECT_EQ(listed, byRule.value(t.Name));
        if (t.Name == "Rate20.ArrRate20") {
            EXPECT_EQ(why, (QStringList{"no dates", "no dates"}));
        }
    }
}

TEST(TariffTables, EveryTableLoadsWithinItsNamedCount) {
    EXPECT_TRUE(TariffTables::LoadErrors().isEmpty()) << TariffTables::LoadErrors().join("\n").toStdString();
    // A table may hold fewer rows than its named count, but the rows held and those counted as
    // NoteUnknown together must not exceed it.
    for (const auto& t : TariffTables::AllTables())
        EXPECT_LE(t.Held + t.NoteUnknown, t.Named) << t.Name.toStdString();
    // Fixed sizes catch a row lost or added during loading, which the upper bound above would let
    // pass when rows are missing.
    EXPECT_EQ(TariffTables::ArrEdIzm().size(), 32u);
    EXPECT_EQ(TariffTables::ArrValutaData().size(), 78u);
    EXPECT_EQ(TariffTables::ArrCountries().size(), 252u);
    EXPECT_EQ(TariffTables::ArrRate10Date().size(), 11u);
    EXPECT_EQ(TariffTables::ArrNBPV().size(), 14u);
    EXPECT_EQ(TariffTables::Arr8703BUCar().size(), 44u);
    EXPECT_EQ(TariffTables::ArrNewMedicalCar().size(), 24u);
    // Written exactly: the Latin "p" in two currency names, the no-break space after Uzbekistan.
    EXPECT_EQ(TariffTables::ArrValutaData()[0].Name,
              QString::fromUtf8("Австралийский долла") + QLatin1Char('p'));
    EXPECT_EQ(TariffTables::ArrCountries()[244].SmallName, QString::fromUtf8("УЗБЕКИСТАН") + QChar(0xA0));
    // Nine digits, not ten; the code range test below depends on this bound.
    EXPECT_EQ(TariffTables::ArrAvtoCode()[1].MaxKod, "870599999");
}

TEST(DateRule, BothEndsBelongToTheRowAndUnreadableDatesNeverHold) {
    // The arguments are the date asked for, the start and the end. The first two calls hit the
    // last and the first day, the next two miss by one day on either side.
    EXPECT_TRUE(IsValidCustDate("31.12.2019", "01.01.2019", "31.12.2019"));
    EXPECT_TRUE(IsValidCustDate("01.01.2019", "01.01.2019", "31.12.2019"));
    EXPECT_FALSE(IsValidCustDate("01.01.2020", "01.01.2019", "31.12.2019"));
    EXPECT_FALSE(IsValidCustDate("31.12.2018", "01.01.2019", "31.12.2019"));
    // An empty or blank end leaves the range open, so a date in 2090 still holds, but the start
    // goes on binding.
    EXPECT_TRUE(IsValidCustDate("01.01.2019", "01.01.2019", ""));
    EXPECT_TRUE(IsValidCustDate("15.06.2090", "01.01.2019", "   "));
    EXPECT_FALSE(IsValidCustDate("31.12.2018", "01.01.2019", "  "));
    // Only the end may be left out: a row without a start does not hold.
    EXPECT_FALSE(IsValidCustDate("01.01.2020", "", ""));
    // An end that is filled but unreadable, here month 13, makes the row invalid; it is not taken
    // as open.
    EXPECT_FALSE(IsValidCustDate("01.01.2020", "01.01.2019", "31.13.2020"));
    EXPECT_FALSE(IsValidCustDate("x", "01.01.2019", ""));
}

TEST(CodeRanges, PrefixAndPaddedRangeAndTheNineDigitVehicleBound) {
    const TMinMaxKodeRec r[] = {{"8703", "8703999999"}};
    // The lower bound is a bare prefix and belongs to the range itself, as does the upper bound of
    // ten digits.
    EXPECT_TRUE(FindKodInMinMaxKodeArray("8703", r));
    EXPECT_TRUE(FindKodInMinMaxKodeArray("8703999999", r));
    EXPECT_FALSE(FindKodInMinMaxKodeArray("8704000000", r));
    // The vehicle range ends at nine digits, so codes that begin with it lie outside.
    const TMinMaxKodeRec avto[] = {
        {TariffTables::ArrAvtoCode()[0].MinKod, TariffTables::ArrAvtoCode()[1].MaxKod}};
    // The codes compare as text. "8705999990" begins with the whole bound "870599999" and is
    // longer, so it sorts after it; "8705990000" has a 0 where the bound has its seventh digit, a
    // 9, and sorts before it.
    EXPECT_FALSE(FindKodInMinMaxKodeArray("8705999990", avto));
    EXPECT_TRUE(FindKodInMinMaxKodeArray("8705990000", avto));
}

TEST(RateByDoc, FirstTwoValidRowsInTableOrder) {
    // On 15.05.2021 the first, third and fourth rows are valid for 0101210000. The third has the
    // narrower range, yet it gets no precedence: the table order decides.
    const TRate20Rec table[] = {
        duty("0101", "0101999999", "01.01.2020", "", 20),
        duty("0101", "0101999999", "01.01.2019", "31.12.2019", 99), // not valid on the date
        duty("010121", "0101219999", "01.01.2020", "31.12.2030", 30, 2, 0.5, "796"),
        duty("0101", "0101999999", "01.01.2020", "", 40), // third valid row: ignored
    };
    TRate20ByDocRec rec;
    // Old text in the record shows whether the lookup clears fields that it does not fill.
    rec.Note2 = "stale";
    ASSERT_TRUE(GetRate20ByDoc("0101210000", "15.05.2021", rec, table));
    // The count stops at two although three rows are valid.
    EXPECT_EQ(rec.IsRateExists, 2);
    EXPECT_EQ(rec.ProcRate1, 20);
    EXPECT_EQ(rec.ProcRate2, 30);
    EXPECT_EQ(rec.EkoEI2, "796");
    EXPECT_EQ(rec.Note2, "");
    // Two rates are joined with a line break, in the order in which they were found.
    EXPECT_EQ(GetInfoStringForRate20ByDoc(rec, 0),
              QString::fromUtf8("20 %\r\n30 %, но не менее 0,5 $ за Количество штук"));

    // A failed lookup must also reset the count: the record still held two rates from the call
    // before, and the text is built from the record alone.
    EXPECT_FALSE(GetRate20ByDoc("0102000000", "15.05.2021", rec, table));
    EXPECT_EQ(rec.IsRateExists, 0);
    EXPECT_EQ(GetInfoStringForRate20ByDoc(rec, 0), QString::fromUtf8("ставки не определены"));
}

// While a calculation session lives, the duty rows of a code are found once for the table in use;
// a replaced table, another code or a table given by the caller is scanned again, and the rows come
// in table order.
TEST(RateByDoc, RowsOfACodeAreKeptOnlyForTheTableInUseWhileTheScopeLives) {
    // Rows are compared by their ranges, which also shows their order.
    const auto bounds = [](const std::vector<const TRate20Rec*>& rows) {
        QStringList out;
        for (const TRate20Rec* r : rows)
            out << r->MinKod + u'-' + r->MaxKod;
        return out;
    };
    // Lives to the end of the test, so rows found for one table could be kept while the next one
    // is put in its place.
    const CalcContext::TSession scope; // one calculation
    std::vector<TRate20Rec> given = {duty("0101", "0101999999", "01.01.2020", "", 20),
                                     duty("0102", "0102999999", "01.01.2020", "", 5),
                                     duty("010121", "0101219999", "01.01.2020", "", 30)};
    EXPECT_EQ(bounds(Rate20RowsHolding("0101210000", given)),
              QStringList({"0101-0101999999", "010121-0101219999"}));
    // The first row now begins at 0103, above the code, and drops out. A result kept from the call
    // before would still list it.
    given[0].MinKod = "0103"; // a caller's table is read as it is now
    EXPECT_EQ(bounds(Rate20RowsHolding("0101210000", given)), QStringList({"010121-0101219999"}));

    TRate20ByDocRec rec;
    {
        TariffTables::ScopedRate20 first({duty("0101", "0101999999", "01.01.2020", "", 20)});
        EXPECT_EQ(bounds(Rate20RowsHolding("0101210000", TariffTables::ArrRate20())),
                  QStringList({"0101-0101999999"}));
        // Without a table argument the lookup reads the table in use, here the replaced one.
        ASSERT_TRUE(GetRate20ByDoc("0101210000", "15.05.2021", rec));
        EXPECT_EQ(rec.ProcRate1, 20);
        // Another code within the same session gets its own scan and not the row kept for
        // 0101210000.
        EXPECT_TRUE(Rate20RowsHolding("0102000000", TariffTables::ArrRate20()).empty());
    }
    // The code, the range and the date are the same as in the block above and only the rate
    // differs, so a row kept from the first table would show as 20 and not 7.
    TariffTables::ScopedRate20 second({duty("0101", "0101999999", "01.01.2020", "", 7)});
    ASSERT_TRUE(GetRate20ByDoc("0101210000", "15.05.2021", rec));
    EXPECT_EQ(rec.ProcRate1, 7);
}

TEST(RateByDoc, BuiltInRowsWithoutDatesAreNeverFound) {
    TRate20ByDocRec rec;
    // The code lies in the range 3403 to 3403109999, whose row has no dates, so the range matches
    // but the date rule rejects it.
    EXPECT_FALSE(GetRate20ByDoc("3403100000", "01.01.2024", rec));
    // A code without a valid row counts as having a zero rate.
    EXPECT_TRUE(IsZeroRate20ForGoodKod("3403100000", "01.01.2024", rec));
    // A built-in row with dates is found and read as kind 2, which shows that the lookup itself
    // works on this table.
    ASSERT_TRUE(GetRate20ByDoc("0603110000", "30.09.2017", rec));
    EXPECT_EQ(GetInfoStringForRate20ByDoc(rec, 0),
              QString::fromUtf8("30 %, но не менее 0,5 $ за Количество штук"));
}

TEST(RateByDoc, ZeroRateTestLooksAtRatesNotAlternativesAndLeavesTheRecord) {
    TRate20ByDocRec rec;
    rec.Note1 = "kept";
    // Kind 4: ad valorem 0 with alternative 10 counts as zero.
    EXPECT_TRUE(IsZeroRate20ForGoodKod("0701100000", "15.09.2017", rec));
    // The test for zero needs a lookup of its own, but it must not write the result into the
    // caller's record.
    EXPECT_EQ(rec.Note1, "kept");
    EXPECT_FALSE(IsZeroRate20ForGoodKod("8549000000", "01.06.2025", rec));
}

TEST(RateText, KindsOfRate) {
    // The arguments are the percentage, the amount, the kind and the unit. Kind 2 joins the parts
    // as a minimum, kind 3 as a sum.
    EXPECT_EQ(GetStringForRateByRatePart(30, 0.5, 2, "796"),
              QString::fromUtf8("30 %, но не менее 0,5 $ за Количество штук"));
    EXPECT_EQ(GetStringForRateByRatePart(20, 2, 3, "556"), QString::fromUtf8("20 % + 2 $ за Кубический СМ"));
    // With a percentage of 0 the amount stands alone, and the empty unit is read as kilograms.
    EXPECT_EQ(GetStringForRateByRatePart(0, 15000, 1, ""), QString::fromUtf8("15000 $ за Килограмм"));
    // With both parts 0 the text is still "0 %", not an empty string, so a zero rate stays
    // visible.
    EXPECT_EQ(GetStringForRateByRatePart(0, 0, 4, ""), QString::fromUtf8("0 %"));
    // Fractions are written with a decimal comma.
    EXPECT_EQ(GetStringForRateByRatePart(12.5, 0, 0, ""), QString::fromUtf8("12,5 %"));
    // Both parts set with a kind other than 2 and 3: no text.
    EXPECT_EQ(GetStringForRateByRatePart(10, 1, 1, "796"), QString());
}

TEST(RateText, ExciseAmountsCarryTheirCurrency) {
    TRate27ByDocRec rec;
    ASSERT_TRUE(GetRate27ByDoc("2004109100", "01.05.2026", rec));
    EXPECT_EQ(rec.EkoVal1, "860");
    EXPECT_EQ(GetInfoStringForRate27ByDoc(rec, 0), QString::fromUtf8("15000 Узбекский сум за Килограмм"));
    // This amount is printed with the dollar sign, while the one before carries the currency's
    // full name.
    ASSERT_TRUE(GetRate27ByDoc("2402900000", "01.06.2012", rec));
    EXPECT_EQ(GetInfoStringForRate27ByDoc(rec, 0), QString::fromUtf8("13 $ за Тысяча штук"));
    // A currency the table lacks is named by its code.
    ASSERT_TRUE(GetRate27ByDoc("2208907809", "01.06.2025", rec));
    // The bare code stands in the place of the name here; the card's line for the same goods says
    // in words that the currency is unknown.
    EXPECT_EQ(GetInfoStringForRate27ByDoc(rec, 0), QString::fromUtf8("15000 890 за Литр"));
    EXPECT_FALSE(GetRate27ByDoc("0101000000", "01.06.2025", rec));
    // The text depends on the record that the failed lookup has just reset, so the earlier excise
    // amount must not show through.
    EXPECT_EQ(GetInfoStringForRate27ByDoc(rec, 0), QString::fromUtf8("без акциза"));
}

TEST(UnitNames, TrimmingAndTheKilogramDefault) {
    EXPECT_EQ(GetFullNameEdIzmFromArrEdIzm(" 796 "), QString::fromUtf8("Количество штук"));
    EXPECT_EQ(GetFullNameEdIzmFromArrEdIzm(""), QString::fromUtf8("Килограмм"));
    // Only an empty or blank code falls back to the kilogram. "0" is a code like the others, and
    // as it is not in the table, the name is empty.
    EXPECT_EQ(GetFullNameEdIzmFromArrEdIzm("0"), QString());
    EXPECT_EQ(GetSmallNameEdIzmFromArrEdIzm("  "), QString::fromUtf8("кг"));
    // The other lookup does not trim.
    EXPECT_EQ(GetSmallNameEdIzmFromKodUseArrEdIzm(""), QString::fromUtf8("кг"));
    // The blank before 796 makes this code unknown, although the trimming lookup above finds it.
    // Callers of this function must pass codes without blanks.
    EXPECT_EQ(GetSmallNameEdIzmFromKodUseArrEdIzm(" 796"), QString());
    EXPECT_EQ(GetSmallNameEdIzmFromKodUseArrEdIzm("999"), QString());
}

TEST(Regime, DirectionAndTheEqualArgumentsMessage) {
    platform::ui::ScriptedUi ui;
    // The name ВД settles nothing by itself: number 40 makes it an import, 10 an export, and 20
    // leaves it undefined. ПР with 40 is an import as well.
    struct Case {
        const char* name;
        const char* no;
        TRegimTypeImExTr want;
    } cases[] = {{"ВД", "40", rtImp}, {"ВД", "10", rtExp}, {"ВД", "20", rtNotDef}, {"ТР", "80", rtTr},
                 {"ИМ", "70", rtImp}, {"ЭК", "11", rtExp}, {"", "", rtNotDef},     {"ПР", "40", rtImp}};
    for (const Case& c : cases)
        EXPECT_EQ(GetRegimTypeImExTr(QString::fromUtf8(c.name), QString::fromUtf8(c.no)), c.want)
            << c.name << c.no;
    // One of the pairs consists of two empty strings, which are equal too, yet it must show no
    // message.
    EXPECT_TRUE(ui.shown.empty());
    // Equal arguments are reported, but the direction is still worked out from them and returned.
    EXPECT_EQ(GetRegimTypeImExTr("ИМ", "ИМ"), rtImp);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              QString::fromUtf8("Ошибка!\r\nВ GetRegimTypeImExTr() переданы одинаковые параметры!\r\nИМ/ИМ"));
}
