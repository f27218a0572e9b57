// Payment 79: the number of base amounts from the fee table and the fee of
// vehicles and tyres.

#include "EngineFixture.h"

#include "calculator/CalcPay79.h"

using namespace CalcPay;
using SysUtils::EncodeDate;

using RecyclingFee = EngineTest;

TEST_F(RecyclingFee, VehiclesAndTyres) {
    const TDateTime d = EncodeDate(2025, 3, 1);
    // 340 000 a base amount x 30 base amounts x 2 vehicles = 20 400 000; the last argument, 1500,
    // has no part in it.
    EXPECT_DOUBLE_EQ(Account79AvtoUtilSbor("ИМ40", d, "8703231981", 340000, 30, 2, 1500), 20400000);
    const auto& p = pay(PaySlots::RecyclingFee);
    EXPECT_EQ(p.PayNo, "79");
    EXPECT_TRUE(p.IsPay);
    EXPECT_EQ(p.EkoEI, "шт");
    EXPECT_EQ(p.KindRate, "сум");
    EXPECT_EQ(p.EkoVal, "860");
    // For vehicles the row holds the factors, not money: the count as its base and the number of
    // base amounts as its rate.
    EXPECT_DOUBLE_EQ(p.PayBase, 2);
    EXPECT_DOUBLE_EQ(p.Rate, 30);
    // A count of 0 is one vehicle.
    EXPECT_DOUBLE_EQ(Account79AvtoUtilSbor("ПР40", d, "8703231981", 340000, 30, 0, 1500), 10200000);
    // Tyres: per kilogram, from 01.07.2024 only.
    EXPECT_EQ(Account79AvtoUtilSbor("ИМ40", EncodeDate(2024, 6, 30), "4011100000", 340000, 0.3, 1, 500), 0);
    // The first vehicle call marked this same row, so a result of 0 must also take the mark away.
    EXPECT_FALSE(pay(PaySlots::RecyclingFee).IsPay);
    // 340 000 x 0.3 / 100 x 500 kg = 510 000: for tyres the 0.3 works as a percentage of the base
    // amount for each kilogram.
    EXPECT_DOUBLE_EQ(Account79AvtoUtilSbor("ИМ40", EncodeDate(2024, 7, 1), "4011100000", 340000, 0.3, 1, 500),
                     510000);
    EXPECT_EQ(pay(PaySlots::RecyclingFee).EkoEI, "кг");
    EXPECT_DOUBLE_EQ(pay(PaySlots::RecyclingFee).EkoBase, 500);
    // Unlike the vehicle row, the tyre row leaves Rate at 0, so the fee cannot be worked out again
    // from Rate and the base.
    EXPECT_EQ(pay(PaySlots::RecyclingFee).Rate, 0);
    EXPECT_EQ(lpay(PaySlots::RecyclingFee).Summa, 0);
}

TEST_F(RecyclingFee, NoFee) {
    EXPECT_EQ(Account79AvtoUtilSbor("ИМ41", EncodeDate(2025, 3, 1), "8703231981", 340000, 30, 1, 1500), 0);
    EXPECT_EQ(Account79AvtoUtilSbor("ИМ40", EncodeDate(2020, 7, 31), "8703231981", 340000, 30, 1, 1500), 0);
    EXPECT_DOUBLE_EQ(Account79AvtoUtilSbor("ИМ40", EncodeDate(2020, 8, 1), "8703231981", 340000, 30, 1, 1500),
                     10200000);
    // Zero base amounts give no fee. The call comes right after a charged one, so the checks below
    // show that the charged row's mark and kind are undone.
    EXPECT_EQ(Account79AvtoUtilSbor("ИМ40", EncodeDate(2025, 3, 1), "8703231981", 340000, 0, 1, 1500), 0);
    const auto& p = pay(PaySlots::RecyclingFee);
    // The number stays 79 without a fee, so IsPay and not PayNo tells whether the payment is due.
    EXPECT_EQ(p.PayNo, "79");
    EXPECT_FALSE(p.IsPay);
    EXPECT_EQ(p.CalcType, 2);
    EXPECT_TRUE(p.KindRate.isEmpty());
}

TEST_F(RecyclingFee, BaseAmountsOfTheFirstRowThatHolds) {
    CustType::TAvtoUtilSborRec rows[3];
    // The first two rows differ in the age they cover, 0 to 3 and 4 to 99 years. The age is the
    // calculation year less the year of manufacture: 2025 - 2024 = 1 gives 30, 2025 - 2015 = 10
    // gives 120.
    rows[0] = {0, "01.01.2024", "31.12.2025", "8703", "8703999999", 0, 1000, 0, 3, 30, "", "", ""};
    rows[1] = {1, "01.01.2024", "31.12.2025", "8703", "8703999999", 0, 1000, 4, 99, 120, "", "", ""};
    rows[2] = {2, "01.01.2024", "", "8711", "8711999999", 0, 1000, 0, 99, 5, "", "", ""};
    const TDateTime d = EncodeDate(2025, 3, 1);
    EXPECT_EQ(GetKolBRVForAvtoUtilSbor(d, "8703231981", 999, "2024", rows), 30);
    EXPECT_EQ(GetKolBRVForAvtoUtilSbor(d, "8703231981", 999, "2015", rows), 120);
    EXPECT_EQ(GetKolBRVForAvtoUtilSbor(d, "8703231981", 1001, "2024", rows),
              0); // parameter out of bounds
    EXPECT_EQ(GetKolBRVForAvtoUtilSbor(d, "8703231981", 999, "2030", rows),
              0); // negative age fits no row
    EXPECT_EQ(GetKolBRVForAvtoUtilSbor(d, "8703231981", 999, "abc", rows),
              30); // age 0: new vehicles
    // The day after the first two rows end. The third row is still open, but its codes begin at
    // 8711, so nothing fits.
    EXPECT_EQ(GetKolBRVForAvtoUtilSbor(EncodeDate(2026, 1, 1), "8703231981", 999, "2025", rows), 0);
    // An empty end date counts as today (17.01.2026 under the scripted clock).
    EXPECT_EQ(GetKolBRVForAvtoUtilSbor(EncodeDate(2026, 1, 17), "8711100000", 50, "2025", rows), 5);
    // One day past the clock's today an open-ended row no longer holds, although it has no end
    // date of its own.
    EXPECT_EQ(GetKolBRVForAvtoUtilSbor(EncodeDate(2026, 1, 18), "8711100000", 50, "2025", rows), 0);
}
