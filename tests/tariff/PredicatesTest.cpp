// Names, countries, dated rules, regime predicates, fixed rates and the extra-information line.

#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"

#include <gtest/gtest.h>

using namespace CustFun;
using namespace CustType;
using SysUtils::EncodeDate;

// These tests pin the small lookups and yes/no rules that the rate calculation builds on, mostly
// by calling them on the last day before a limit and on the first day after it. Many read the
// built-in tables; some take their own rows as a last argument, so that a bad date or a nameless
// row can be tried. The privilege and fixed-rate checks instead read shared lists in CalcContext
// and CustVars, which a test must fill first and empty afterwards.
TEST(Names, FirstRowWinsAndMissingGivesEmpty) {
    EXPECT_EQ(GetValNameByValKod("960"), QString::fromUtf8("СДР"));
    EXPECT_EQ(GetValNameByValKod("890"), QString());
    EXPECT_EQ(GetCountrySmallNameFromCodeInArrCountry("795"), QString::fromUtf8("ТУРКМЕНИЯ"));
    // The table's name ends in a no-break space and the comparison is exact, so the same name
    // without it finds no code.
    EXPECT_EQ(GetCountryKodFromNameFromArrCountry(QString::fromUtf8("УЗБЕКИСТАН") + QChar(0xA0)), "860");
    EXPECT_EQ(GetCountryKodFromNameFromArrCountry(QString::fromUtf8("УЗБЕКИСТАН")), QString());
}

TEST(Countries, DatedRowsDecidePreferenceAndFreeTrade) {
    EXPECT_FALSE(CheckIsRNBZona("004", EncodeDate(2020, 6, 29)));
    EXPECT_TRUE(CheckIsRNBZona("004", EncodeDate(2020, 6, 30)));
    EXPECT_TRUE(CheckIsRNBZona("795", EncodeDate(2024, 7, 16)));
    EXPECT_FALSE(CheckIsRNBZona("795", EncodeDate(2024, 7, 17)));
    // Country 795 loses its preference on this day but does not fall outside both groups, because
    // its free-trade mark starts on the same day.
    EXPECT_FALSE(IsCountryNotInRNBZSTByArr("795", EncodeDate(2024, 7, 17)));
    EXPECT_TRUE(IsCountryNotInRNBZSTByArr("004", EncodeDate(2020, 6, 29)));
    EXPECT_FALSE(CheckIsRNBZona("", EncodeDate(2020, 6, 30)));
    const QStringList items = CountriesNameToComboBox(EncodeDate(2020, 7, 1));
    EXPECT_EQ(items.count(QString::fromUtf8("АФГАНИСТАН")), 1);
    // The number is the row in the table, not the place in the box. This country has one row per
    // period, so the date decides between row 2 and row 3.
    EXPECT_EQ(GetArrCountriesItemNoBySmallName(EncodeDate(2020, 7, 1), QString::fromUtf8("АФГАНИСТАН")), 2);
    EXPECT_EQ(GetArrCountriesItemNoBySmallName(EncodeDate(2020, 6, 1), QString::fromUtf8("АФГАНИСТАН")), 3);
    EXPECT_EQ(GetArrCountriesItemNoBySmallName(EncodeDate(2020, 6, 1), "NOWHERE"), -1);
}

// The goods card's country boxes sort the names: every country is named in Russian, so that
// Turkey stands under «Т», not in Latin letters before every other name.
TEST(Countries, EveryNameIsRussianAndTurkeyStandsUnderTe) {
    // Digits, spaces and punctuation are let through; only letters must be Cyrillic. This catches
    // a Latin letter that looks the same as a Russian one but sorts elsewhere.
    for (const TCountryRec& r : TariffTables::ArrCountries())
        for (const QString& name : {r.SmallName, r.FullName})
            for (const QChar c : name)
                EXPECT_TRUE(!c.isLetter() || c.script() == QChar::Script_Cyrillic)
                    << r.Kod.toStdString() << ": " << name.toStdString();
    EXPECT_EQ(GetCountrySmallNameFromCodeInArrCountry("792"), QString::fromUtf8("ТУРЦИЯ"));
    QStringList items = CountriesNameToComboBox(EncodeDate(2025, 6, 1));
    items.sort();
    const qsizetype at = items.indexOf(QString::fromUtf8("ТУРЦИЯ"));
    // Stops the test if the name is missing (-1) or first (0), since the next line reads the item
    // before it.
    ASSERT_GT(at, 0);
    EXPECT_TRUE(items[at - 1].startsWith(QString::fromUtf8("Т"))) << items[at - 1].toStdString();
}

TEST(Countries, AnEmptyNameIsNoCountry) {
    // The table holds rows without a name (736 among them): none is found by an empty name.
    EXPECT_EQ(GetCountrySmallNameFromCodeInArrCountry("736"), QString());
    EXPECT_EQ(GetCountryKodFromNameFromArrCountry(QString()), QString());
    EXPECT_EQ(GetCountryKodFromNameFromArrCountry(QStringLiteral("")), QString());
    EXPECT_EQ(GetArrCountriesItemNoBySmallName(EncodeDate(2025, 6, 1), QString()), -1);
    // The country box offers one empty item, the choice of no country, not one per nameless row.
    const QStringList items = CountriesNameToComboBox(EncodeDate(2025, 6, 1));
    EXPECT_EQ(items.count(QString()), 1);

    // Nameless rows stand at 0 and 2, yet the box gets one empty item. "C" is therefore item 2 in
    // the box but row 3 in the table, so a box position must not be used as a row number.
    const TCountryRec rows[] = {
        {"01.01.2000", "01.01.2100", "001", "", "", false, false, false, false, false, "", ""},
        {"01.01.2000", "01.01.2100", "002", "B", "B", false, false, false, false, false, "", ""},
        {"01.01.2000", "01.01.2100", "003", "", "", false, false, false, false, false, "", ""},
        {"01.01.2000", "01.01.2100", "004", "C", "C", false, false, false, false, false, "", ""}};
    EXPECT_EQ(CountriesNameToComboBox(EncodeDate(2025, 6, 1), rows), (QStringList{"", "B", "C"}));
    EXPECT_EQ(GetArrCountriesItemNoBySmallName(EncodeDate(2025, 6, 1), QString(), rows), -1);
    EXPECT_EQ(GetArrCountriesItemNoBySmallName(EncodeDate(2025, 6, 1), "C", rows), 3);
}

TEST(Countries, UnreadableRowDatesCountAsToday) {
    platform::ui::ScriptedUi ui;
    // Both the unreadable start and the empty end become this day, so the row is valid on
    // 05.05.2030 alone and has lapsed by the 6th.
    ui.setToday(QDate(2030, 5, 5));
    const TCountryRec rows[] = {{"bad", "", "111", "A", "A", false, true, false, false, false, "", ""}};
    EXPECT_TRUE(CheckIsRNBZona("111", EncodeDate(2030, 5, 5), rows));
    EXPECT_FALSE(CheckIsRNBZona("111", EncodeDate(2030, 5, 6), rows));
    EXPECT_EQ(CountriesNameToComboBox(EncodeDate(2030, 5, 5), rows), QStringList{"A"});
}

TEST(Countries, FillCountryRecOutsideTheTableClearsTheRecord) {
    TCountryRec rec;
    FillCountryRec(244, rec);
    EXPECT_EQ(rec.Kod, "860");
    EXPECT_TRUE(rec.FreeTrade);
    EXPECT_EQ(rec.Alfa3, "UZB");
    FillCountryRec(-1, rec);
    EXPECT_EQ(rec.Kod, QString());
    EXPECT_FALSE(rec.FreeTrade);
    // Filled again first, so that the empty name after number 252 shows a cleared record and not
    // one that was empty already.
    FillCountryRec(244, rec);
    FillCountryRec(252, rec);
    EXPECT_EQ(rec.SmallName, QString());
}

TEST(Money, Conversions) {
    // 100 * 13000 / 12500 = 104: a scale of 0 counts as 1.
    EXPECT_DOUBLE_EQ(ValutaToDollar(100, 13000, 0, 12500), 104);
    // 100 * 130 / 100 / 12500 = 0.0104, rounded to cents as 0.01.
    EXPECT_DOUBLE_EQ(ValutaToDollar(100, 130, 100, 12500), 0.01);
    // A dollar rate of zero gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(ValutaToDollar(100, 13000, 1, 0), 0);
    EXPECT_DOUBLE_EQ(DollarToSum(1.005, 1000), 1005);
    EXPECT_DOUBLE_EQ(DollarToSum(0, 1000), 0);
}

// The VAT rates and the excise references by date: DatedRulesTest.cpp.
TEST(DatedRules, DutyFreeNormAndDecreeWindows) {
    EXPECT_EQ(GetNBPVVForDate(EncodeDate(2019, 12, 31), 4), 1000); // no row: the default
    EXPECT_EQ(GetNBPVVForDate(EncodeDate(2020, 1, 1), 4), 1000);
    EXPECT_EQ(GetNBPVVForDate(EncodeDate(2025, 5, 1), 4), 100);
    EXPECT_EQ(GetNBPVVForDate(EncodeDate(2018, 2, 5), 0), 1000);
    EXPECT_EQ(GetNBPVVForDate(EncodeDate(2018, 2, 6), 0), 2000);
    EXPECT_EQ(GetNBPVVForDate(EncodeDate(2025, 5, 1), 0), 1000);
    EXPECT_EQ(GetNBPVVForDate(EncodeDate(2025, 5, 1), 5), 1000);
    // The first row has the right number but no readable start, so it does not cover the date and
    // the search goes on to the second row, which gives 9.
    const TNBPVRec rows[] = {{"bad", "01.01.2100", 1, 7, ""}, {"01.01.2000", "01.01.2100", 1, 9, ""}};
    EXPECT_EQ(GetNBPVVForDate(EncodeDate(2020, 1, 1), 1, rows), 9);

    EXPECT_FALSE(IsDateIn_Up145_31052022(EncodeDate(2022, 4, 30)));
    EXPECT_TRUE(IsDateIn_Up145_31052022(EncodeDate(2022, 5, 1)));
    EXPECT_TRUE(IsDateIn_Up145_31052022(EncodeDate(2026, 12, 31)));
    EXPECT_FALSE(IsDateIn_Up145_31052022(EncodeDate(2027, 1, 1)));
    EXPECT_TRUE(IsKMul_1_ByUp145_31052022(EncodeDate(2023, 1, 1), "032"));
    // The unknown origin "000" and the free-trade partner 643 are both refused, although the date
    // lies inside the window.
    EXPECT_FALSE(IsKMul_1_ByUp145_31052022(EncodeDate(2023, 1, 1), "000"));
    EXPECT_FALSE(IsKMul_1_ByUp145_31052022(EncodeDate(2023, 1, 1), "643"));

    EXPECT_TRUE(CheckIsPP207_26062025("7113190000", EncodeDate(2025, 9, 1), rtImp));
    EXPECT_FALSE(CheckIsPP207_26062025("7113190000", EncodeDate(2028, 9, 1), rtImp));
    EXPECT_FALSE(CheckIsPP207_26062025("7113190000", EncodeDate(2025, 9, 1), rtTr));
    EXPECT_FALSE(CheckIsPP207_26062025("7112190000", EncodeDate(2025, 9, 1), rtExp));

    // On 01.03.2024 the year 2022 still counts as new and 2021 does not. A year later than the
    // date is new as well, while text that is no year is not.
    EXPECT_TRUE(IsThisCarNew(EncodeDate(2024, 3, 1), "2022"));
    EXPECT_FALSE(IsThisCarNew(EncodeDate(2024, 3, 1), "2021"));
    EXPECT_FALSE(IsThisCarNew(EncodeDate(2024, 3, 1), "abc"));
    EXPECT_TRUE(IsThisCarNew(EncodeDate(2024, 3, 1), "2026"));
}

TEST(Predicates, RegimesProceduresMedicinesAndElectricCars) {
    EXPECT_TRUE(IsAllIM40("ПЕ40"));
    EXPECT_FALSE(IsAllIM40("ИМ41"));
    EXPECT_TRUE(IsThisIm40("НД", "40"));
    EXPECT_TRUE(IsThisIm42("ПР", "42"));
    EXPECT_TRUE(IsPererabotka("", "184"));
    // The narrower check refuses procedure 184, which the general one accepts even with an empty
    // regime.
    EXPECT_FALSE(IsPererabotka180("184"));
    // The last day of the relief is 31.12.2024. Code and date are the same in the export case
    // below, so there the regime alone refuses it.
    EXPECT_TRUE(IsThisLekarstvaUP5707_10042019("ИМ40", "3004900000", "31.12.2024", 0));
    EXPECT_FALSE(IsThisLekarstvaUP5707_10042019("ИМ40", "3004900000", "01.01.2025", 0));
    EXPECT_FALSE(IsThisLekarstvaUP5707_10042019("ЭК10", "3004900000", "31.12.2024", 0));
    EXPECT_FALSE(CheckIsNowLekarstva12Date("no date"));
    EXPECT_TRUE(CheckIsNowLekarstva12Date("01.07.2019"));

    EXPECT_EQ(GetStringForLocate27RusCar("8703800000", "840", EncodeDate(2019, 7, 18)),
              QString::fromUtf8(" (электромобили)"));
    EXPECT_EQ(
        GetStringForLocate27RusCar("8703800000", "643", EncodeDate(2019, 7, 17)),
        QString::fromUtf8(" (новые транспортные средства группы 8703, производимые и завозимые из Российской "
                          "Федерации)"));
    EXPECT_EQ(GetStringForLocate27RusCar("8703231981", "840", EncodeDate(2020, 1, 1)),
              QString::fromUtf8(" (новые транспортные средства группы 8703, производимые и завозимые из )"));
    EXPECT_TRUE(GetStringForLocate27RusCar("8703231981", "112", EncodeDate(2020, 1, 1))
                    .endsWith(QString::fromUtf8("завозимые из Республики Беларусь)")));
}

TEST(ActInfoList, PrivilegesByPaymentAndFixedRates) {
    // The act list is shared by all tests of the program, so it is emptied before use and again
    // when this part is done.
    CalcContext::SetActs({});
    TTnvedCodeInfoRec a;
    a.PayNoSet = TPayNoSet{Pay20};
    a.SpecialTypeSet = TSpecialTypeSet{stLgotaOrg};
    a.InfoStr = "A";
    TTnvedCodeInfoRec b = a;
    // Only this mark makes an act a privilege for the check: with act A alone, marked stLgotaOrg,
    // the answer for Pay20 is False.
    b.SpecialTypeSet = TSpecialTypeSet{stLgota};
    b.InfoStr = "B";
    b.DocNo = QString::fromUtf8("ПП-393");
    b.DocDate = "12.10.2022";
    CalcContext::SetActs({a});
    EXPECT_FALSE(IsLgotaExistsInArrTnvedCodeInfoRec(Pay20));
    EXPECT_FALSE(IsPp393_12102022InTnvedCodeInfoRec());
    CalcContext::SetActs({a, b});
    EXPECT_TRUE(IsLgotaExistsInArrTnvedCodeInfoRec(Pay20));
    EXPECT_FALSE(IsLgotaExistsInArrTnvedCodeInfoRec(Pay27));
    // The text is wider than the check: it also takes in act A, which the check does not count.
    EXPECT_EQ(GetListOfPayLgotaDoc(Pay20), "A<BR><BR>B");
    EXPECT_EQ(GetListOfPayLgotaDoc(Pay27), "");
    EXPECT_TRUE(IsPp393_12102022InTnvedCodeInfoRec());
    EXPECT_EQ(GetStrPayNoFromPayNoList(Pay29), "29");
    EXPECT_EQ(GetStrPayNoFromPayNoList(Pay79), "");
    CalcContext::SetActs({});

    CustVars::ArrUserSelRateRec.clear();
    TUserSelRateRec u;
    u.PayNo = "27";
    u.G33 = "2203000100";
    CustVars::ArrUserSelRateRec = {u, u};
    CustVars::ArrUserSelRateRec[1].PayNo = "20";
    // An unlikely start value shows that a failed search leaves the number alone.
    int no = -5;
    EXPECT_FALSE(IsExistsUserRateInArrUserSelRateRec("20", "2203000199", no));
    EXPECT_EQ(no, -5);
    // Both payment and code must match: the first record has the right code but payment 27, so the
    // answer is number 1.
    EXPECT_TRUE(IsExistsUserRateInArrUserSelRateRec("20", "2203000100", no));
    EXPECT_EQ(no, 1);
    CustVars::ArrUserSelRateRec.clear();

    // A blank unit becomes 166 only when there is a rate to apply it to; with a rate of 0 it stays
    // empty, and a given unit is kept.
    EXPECT_EQ(CalcEkoEI(5, "  "), "166");
    EXPECT_EQ(CalcEkoEI(0, ""), "");
    EXPECT_EQ(CalcEkoEI(5, "796"), "796");
    // The first rate is zero while the second is not. Two zeros are simply no duty and do not
    // count as the zero rate.
    EXPECT_TRUE(IsZeroRate20(0, 10));
    EXPECT_FALSE(IsZeroRate20(0, 0));
}

TEST(DopInfoLine, CutAtTheFirstFourBars) {
    const TDopInfoRec r = PrepareSlDopInfoString("0101|0101999999|Doc name|RQ000001.htm|note|with bar");
    EXPECT_EQ(r.MinKod, "0101");
    EXPECT_EQ(r.MaxKod, "0101999999");
    EXPECT_EQ(r.DocName, "Doc name");
    EXPECT_EQ(r.FileName, "RQ000001.htm");
    // Any bar after the fourth belongs to the note, so a note may contain bars.
    EXPECT_EQ(r.Prim, "note|with bar");
    // A line that ends early leaves its remaining fields empty.
    const TDopInfoRec shortLine = PrepareSlDopInfoString("0101|0102");
    EXPECT_EQ(shortLine.MaxKod, "0102");
    EXPECT_EQ(shortLine.DocName, "");
}
