// Rates and bases of the customs clearance fee.

#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/rates/CalcPayFee.h"

#include <gtest/gtest.h>

using namespace CalcPay;
using SysUtils::EncodeDate;

TEST(Fee2000, PercentageByRegimeDateAndSpecialRates) {
    // Collects the messages shown, so that the test can tell a rate of 0 given silently from one
    // given after an error.
    platform::ui::ScriptedUi ui;
    EXPECT_DOUBLE_EQ(GetRate10_01012000("ИМ40", "0101000000", false, false, false, false, "15.05.2015").Rate,
                     0.2);
    EXPECT_DOUBLE_EQ(GetRate10_01012000("ЭК10", "0101000000", false, false, false, false, "15.05.2015").Rate,
                     0.1);
    // This code has a special rate under ИМ40, a quarter of the usual 0.2. Under ИМ51 the same
    // code on the same day gives 0.1, so the regime matters as well as the code.
    EXPECT_DOUBLE_EQ(GetRate10_01012000("ИМ40", "1701990000", false, false, false, false, "15.05.2015").Rate,
                     0.05);
    EXPECT_DOUBLE_EQ(GetRate10_01012000("ИМ51", "1701990000", false, false, false, false, "15.05.2015").Rate,
                     0.1);
    // The export rate depends on the date: 0.2 here against 0.1 in May 2015.
    EXPECT_DOUBLE_EQ(GetRate10ByDate_01012000("30.09.2011", "ЭК10"), 0.2);
    EXPECT_DOUBLE_EQ(GetRate10ByDate_01012000("31.12.1999", "ИМ40"), 0);
    // With the last flag set, the record carries a fixed 50 in currency 978, the euro, instead of
    // a percentage.
    const auto valuta = GetRate10_01012000("ЭК10", "4907003000", false, false, false, true, "15.05.2015");
    EXPECT_EQ(valuta.CalcType, 2);
    EXPECT_DOUBLE_EQ(valuta.EkoRate, 50);
    EXPECT_EQ(valuta.EkoVal, "978");
    EXPECT_EQ(valuta.KindRate, "EURO");
    // A date before 2000 is readable and gives 0 without a message. The unreadable 32.01.2015
    // below also gives 0, but with one.
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_DOUBLE_EQ(GetRate10ByDate_01012000("32.01.2015", "ИМ40"), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(
        ui.shown[0].text,
        QString::fromUtf8("Ошибка преобразования даты в GetRate10ByDate_01012000(GtdDate,Regim:string)!"));
}

TEST(Fee2021, ScalesBoundsBelongToTheHigherLine) {
    // The two days lie on either side of a change of scale: a value of 2000000 under ИМ40 costs 75
    // on the first and 25 on the second.
    const TDateTime y2025 = EncodeDate(2025, 6, 1);
    const TDateTime y2026 = EncodeDate(2026, 1, 1);
    // The first two rows pin the bound: 9999.99 pays 1 and 10000 already pays 1.5. The flag
    // ex11AsExport moves ЭК11 to the export result, 0.5 instead of 1.5 for 15000. The last row is
    // the day before 2021, when the function gives 0.
    struct Case {
        const char* regim;
        double value;
        TDateTime day;
        bool valuta;
        bool ex11AsExport;
        double want;
    } cases[] = {
        {"ИМ40", 9999.99, y2025, false, false, 1},
        {"ИМ40", 10000, y2025, false, false, 1.5},
        {"ИМ40", 2000000, y2025, false, false, 75},
        {"ИМ40", 2000000, y2026, false, false, 25},
        {"ЭК10", 15000, y2025, false, false, 0.5},
        {"ЭК10", 15000, y2026, false, false, 1.5},
        {"ЭК11", 15000, y2025, false, false, 1.5},
        {"ЭК11", 15000, y2025, false, true, 0.5},
        {"ПР40", 50000, y2026, false, false, 3.2},
        {"ПР40", 50000, y2026, true, false, 2},
        {"ЭК12", 5000, y2025, false, false, 1},
        {"ЭК12", 5000, y2026, false, false, 0},
        {"ИМ40", 900000, y2025, true, false, 2.5},
        {"ИМ40", 60000, y2026, false, false, 7},
        {"ИМ40", 5000, EncodeDate(2020, 12, 31), false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GetRate10_01012021(QString::fromUtf8(c.regim), "0101000000", c.value, c.valuta, 0,
                                            false, false, c.day, c.ex11AsExport),
                         c.want)
            << c.regim << " " << c.value;
}

// The function returns the rate and also writes Rate10Rec, which is global. Each check of the
// record must follow its own call, because the next call overwrites it.
TEST(Fee2021, RecordForTransitOtherRegimesMedicinesCottonAndJewellery) {
    EXPECT_EQ(
        GetRate10_01012021("ТР80", "0101000000", 5000, false, 0, false, false, EncodeDate(2025, 1, 1), false),
        0);
    EXPECT_EQ(CustVars::Rate10Rec.CalcType, 1);
    EXPECT_EQ(
        GetRate10_01012021("ИМ70", "0101000000", 5000, false, 0, false, false, EncodeDate(2025, 1, 1), false),
        0);
    // Transit and ИМ70 both return 0, and only CalcType in the record tells them apart.
    EXPECT_EQ(CustVars::Rate10Rec.CalcType, 2);
    EXPECT_EQ(CustVars::Rate10Rec.EkoVal, "860");
    // Medicines inside their window pay a percentage; outside it the scale applies.
    EXPECT_DOUBLE_EQ(GetRate10_01012021("ИМ40", "3004900000", 5000, false, 0, true, false,
                                        EncodeDate(2024, 12, 31), false),
                     1.2);
    EXPECT_EQ(CustVars::Rate10Rec.CalcType, 1);
    EXPECT_EQ(CustVars::Rate10Rec.KindRate, "%");
    // One day after the medicines window the usual scale applies, and 5000 lies in its lowest
    // line, which costs 1.
    EXPECT_DOUBLE_EQ(
        GetRate10_01012021("ИМ40", "3004900000", 5000, false, 0, true, false, EncodeDate(2025, 1, 1), false),
        1);
    // Cotton keeps the scale's result but the record carries the dollar rate per tonne.
    EXPECT_DOUBLE_EQ(
        GetRate10_01012021("ЭК10", "5201000000", 5000, false, 0, false, true, EncodeDate(2025, 1, 1), false),
        0.5);
    // A caller that uses only the returned 0.5 misses the cotton rate: it stands in the record as
    // 1.5 in currency 840, the US dollar.
    EXPECT_EQ(CustVars::Rate10Rec.EkoVal, "840");
    EXPECT_DOUBLE_EQ(CustVars::Rate10Rec.EkoRate, 1.5);
    // The lower jewellery result begins on 01.09.2025; on the day before, the same value costs 58.
    EXPECT_DOUBLE_EQ(GetRate10_01012021("ИМ40", "7113190000", 500000, false, 0, false, false,
                                        EncodeDate(2025, 9, 1), false),
                     1);
    EXPECT_DOUBLE_EQ(GetRate10_01012021("ИМ40", "7113190000", 500000, false, 0, false, false,
                                        EncodeDate(2025, 8, 31), false),
                     58);
}

TEST(FeeBase, CountOfZeroIsOneAndNegativeBasesBecomeZero) {
    // 100 * 12500 / 1 = 1250000; the count of 0 is taken as 1, which also avoids a division by
    // zero.
    EXPECT_DOUBLE_EQ(GetBase10_01012000(100, 12500, 0, 0, false, false, false).PayBase, 1250000);
    // The count divides the product: 1250000 / 10 = 125000.
    EXPECT_DOUBLE_EQ(GetBase10_01012000(100, 12500, 10, 0, false, false, false).PayBase, 125000);
    EXPECT_DOUBLE_EQ(GetBase10_01012000(100, 12500, -1, 0, false, false, false).PayBase, 0);
    // For cotton the base is the weight in tonnes: 2500 / 1000 = 2.5.
    const auto cotton = GetBase10_01012000(100, 12500, 1, 2500, false, true, false);
    EXPECT_EQ(cotton.TypeBase, 1);
    EXPECT_DOUBLE_EQ(cotton.EkoBase, 2.5);
    // The last flag overrides the cotton base even though the cotton flag is set.
    EXPECT_EQ(GetBase10_01012000(100, 12500, 1, 2500, false, true, true).TypeBase, 2);
    EXPECT_DOUBLE_EQ(GetBase10_01012021(375000, false, false, 0, 0, 0, 0), 375000);
    EXPECT_EQ(CustVars::Base10Rec.TypeBase, 3);
    EXPECT_DOUBLE_EQ(GetBase10_01012021_Lekarstva_Hlopok(true, false, 100, 12500, 0, 0), 1250000);
    // Cotton returns 0 as the money base. The real base is in the record, 3000 / 1000 = 3, so the
    // return value alone is not enough.
    EXPECT_DOUBLE_EQ(GetBase10_01012021_Lekarstva_Hlopok(false, true, 100, 12500, 3000, 1), 0);
    EXPECT_DOUBLE_EQ(CustVars::Base10Rec.EkoBase, 3);
}
