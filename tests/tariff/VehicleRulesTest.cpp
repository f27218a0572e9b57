// The vehicle rules: vehicle codes and counts, the year of manufacture, the engine-volume bounds of
// the duty and excise rows, the car excise of free-trade partners by date and country, and the
// recycling-fee codes.

#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunCars.h"

#include <gtest/gtest.h>

using namespace CustFun;
using namespace CustType;
using SysUtils::EncodeDate;

namespace {

// The calculation's variables are global, so they are reset on both sides of each test: before it
// against what others left, after it so that nothing leaks out.
class VehicleRules : public ::testing::Test {
protected:
    void SetUp() override { CustVars::ResetForTests(); }
    void TearDown() override { CustVars::ResetForTests(); }
    platform::ui::ScriptedUi ui; // today is 17.01.2026
};

} // namespace

TEST_F(VehicleRules, CodesCountsAndYears) {
    EXPECT_TRUE(IsAutoKode("8702109000"));
    EXPECT_TRUE(IsAutoKode("8703231100"));
    EXPECT_TRUE(IsAutoKode("8705900000"));
    EXPECT_FALSE(IsAutoKode("8704213100"));
    // Sharing the first four digits is not enough: 8705900000 is a vehicle code while 8705999999
    // lies outside the range.
    EXPECT_FALSE(IsAutoKode("8705999999"));
    EXPECT_FALSE(IsAutoKode("8701201000"));
    // A count of zero or less becomes 1 for a vehicle code, and a positive one is kept. For any
    // other goods the count is 1 whatever was passed, so 3 turns into 1 for 8401100000.
    EXPECT_EQ(SetAvtoCountByG33(0, "8703231100"), 1);
    EXPECT_EQ(SetAvtoCountByG33(-2, "8703231100"), 1);
    EXPECT_EQ(SetAvtoCountByG33(3, "8703231100"), 3);
    EXPECT_EQ(SetAvtoCountByG33(3, "8401100000"), 1);
    // For a vehicle the year must be four digits once the blanks around it are trimmed. Goods that
    // are not vehicles pass even with an empty year.
    EXPECT_TRUE(Check_G31c("8703231100", "2015"));
    EXPECT_TRUE(Check_G31c("8703231100", " 2015 "));
    EXPECT_FALSE(Check_G31c("8703231100", "15"));
    EXPECT_FALSE(Check_G31c("8703231100", ""));
    EXPECT_FALSE(Check_G31c("8703231100", "20a5"));
    EXPECT_TRUE(Check_G31c("8401100000", ""));
}

TEST_F(VehicleRules, EngineVolumeOfDutyRows) {
    // Every row covers the whole heading 8703, so the rows differ by kind, volume bounds and dates
    // alone.
    auto row = [](int kind, int min, int max, const char* s, const char* e) {
        TRate20Rec r;
        r.MinKod = "8703";
        r.MaxKod = "8703999999";
        r.KindRate = kind;
        r.MinKub = min;
        r.MaxKub = max;
        r.SDate = QString::fromUtf8(s);
        r.EDate = QString::fromUtf8(e);
        return r;
    };
    TariffTables::ScopedRate20 table({row(3, 1, 2500, "01.01.2020", ""),
                                      row(3, 2501, 3000, "01.01.2020", "31.12.2020"),
                                      row(0, 0, 0, "xx", "")});
    const TDateTime d = EncodeDate(2021, 3, 1);
    // The -1 values cannot come from a row, so they show whether a call wrote the bounds.
    double mn = -1, mx = -1;
    EXPECT_TRUE(IsMinMaxKub20("8703231100", d));
    // Both bounds are inclusive: on 01.03.2021 the 1..2500 row is the valid one, so 2500 passes
    // here and 2501 fails below.
    EXPECT_TRUE(CheckValidVDvigatela20("8703231100", 2500, d, mn, mx));
    EXPECT_EQ(mn, 1);
    EXPECT_EQ(mx, 2500);
    // The 2501..3000 row ended in 2020; the kind-0 row starts today (its start is unreadable).
    EXPECT_FALSE(CheckValidVDvigatela20("8703231100", 2501, d, mn, mx));
    EXPECT_TRUE(CheckValidVDvigatela20("8703231100", 2501, EncodeDate(2020, 6, 1), mn, mx));
    EXPECT_EQ(mx, 3000);
    // 9999 is above both bounded rows, so it can pass only through the kind-0 row, which is valid
    // from the fixture's today, 17.01.2026.
    EXPECT_TRUE(CheckValidVDvigatela20("8703231100", 9999, EncodeDate(2026, 1, 17), mn, mx));
    // No valid row: true, bounds as passed.
    mn = mx = -1;
    EXPECT_TRUE(CheckValidVDvigatela20("8704231100", 2501, d, mn, mx));
    EXPECT_EQ(mn, -1);
    EXPECT_FALSE(IsMinMaxKub20("8704231100", d));
}

TEST_F(VehicleRules, EngineVolumeOfExciseRowsIgnoresTheKind) {
    Rate27::TRate2727Rec r;
    r.MinKod = "8703";
    r.MaxKod = "8703999999";
    r.SDate = "01.01.2015";
    r.MinKub = 1001;
    r.MaxKub = 1500;
    Rate27::TRate2727Rec open = r;
    // Zero in both bounds marks a row without a volume range. It stands first in the table, so the
    // search has to go past it to reach the 1001..1500 row.
    open.MinKub = open.MaxKub = 0;
    TariffTables::ScopedRate27 table({open, r});
    double mn = 0, mx = 0;
    EXPECT_TRUE(IsMinMaxKub27("8703231100", EncodeDate(2019, 1, 1)));
    EXPECT_TRUE(CheckValidVDvigatela27("8703231100", 1200, EncodeDate(2019, 1, 1), mn, mx));
    // The row without bounds does not let 1600 through, unlike the kind-0 duty row that accepted
    // 9999 in the test above.
    EXPECT_FALSE(CheckValidVDvigatela27("8703231100", 1600, EncodeDate(2019, 1, 1), mn, mx));
    EXPECT_EQ(mn, 1001);
    EXPECT_FALSE(IsMinMaxKub27("8703231100", EncodeDate(2014, 1, 1)));
}

TEST_F(VehicleRules, CarExciseOfFreeTradePartnersByDateAndCountry) {
    // The dates come in pairs around a change: for 804 the rate is absent on 31.12.2012 and 5 on
    // 01.01.2013. Trade country 643 with origin 804 fails on a date when 643 for both gives 2, so
    // the trade country alone does not decide.
    struct Case {
        const char* code;
        const char* trade;
        const char* origin;
        TDateTime date;
        bool result;
        double rate;
    } cases[] = {
        {"8703241090", "643", "643", EncodeDate(2012, 5, 15), true, 5},
        {"8703241090", "643", "643", EncodeDate(2016, 5, 15), true, 2},
        {"8703241090", "643", "804", EncodeDate(2016, 5, 15), false, 0},
        {"8703241090", "804", "804", EncodeDate(2012, 12, 31), false, 0},
        {"8703241090", "804", "804", EncodeDate(2013, 1, 1), true, 5},
        {"8703241090", "398", "398", EncodeDate(2015, 8, 31), false, 0},
        {"8703241090", "398", "398", EncodeDate(2015, 9, 1), true, 2},
        {"8703241090", "112", "112", EncodeDate(2017, 2, 7), false, 0},
        {"8703241090", "112", "112", EncodeDate(2017, 2, 8), true, 2},
        {"8703241090", "643", "643", EncodeDate(2020, 8, 1), false, 0},
        {"8703219010", "643", "643", EncodeDate(2016, 5, 15), false, 0}, // a used-car range
        {"8704231100", "643", "643", EncodeDate(2016, 5, 15), false, 0}, // not a car heading
        {"8703241090", "", "", EncodeDate(2016, 5, 15), false, 0},
    };
    for (const Case& c : cases) {
        // The record is filled with stale values before each call. A miss must then visibly clear
        // the rate from 99 to 0 and empty the currency, so that the previous goods' excise cannot
        // be charged.
        CustVars::GoodRec.Rate27 = 99;
        CustVars::GoodRec.EkoVal = "840";
        CustVars::GoodRec.KindRate27 = 7;
        EXPECT_EQ(Locate27RusCar(c.code, c.trade, c.origin, c.date), c.result) << c.code << " " << c.trade;
        EXPECT_EQ(CustVars::GoodRec.Rate27, c.rate) << c.code << " " << c.trade;
        EXPECT_EQ(CustVars::GoodRec.KindRate27, 7); // never touched
        if (!c.result) {
            EXPECT_TRUE(CustVars::GoodRec.EkoVal.isEmpty());
        }
    }
    EXPECT_EQ(GetRateFromArrRate27RusUkrCar(EncodeDate(2013, 12, 31)), 5);
    // A date before the first rate gives 0 and not the oldest rate.
    EXPECT_EQ(GetRateFromArrRate27RusUkrCar(EncodeDate(1990, 1, 1)), 0);
}

TEST_F(VehicleRules, ExciseFreeCarsAndRecyclingFeeCodes) {
    const TDateTime d2019 = EncodeDate(2019, 3, 10);
    EXPECT_TRUE(LocateNoPay27CarForCountry("8704239109", "398", "398", "2018", d2019));
    // Nothing but the year of manufacture differs from the call above, so for this code the year
    // decides: 2018 qualifies and 2010 does not. Code 8704229100 below passes with no year at all.
    EXPECT_FALSE(LocateNoPay27CarForCountry("8704239109", "398", "398", "2010", d2019));
    EXPECT_FALSE(LocateNoPay27CarForCountry("8704239109", "112", "112", "2018", d2019)); // no Belarus here
    EXPECT_TRUE(LocateNoPay27CarForCountry("8704229100", "643", "643", "", d2019));
    // The list of codes depends on the calculation date: 8701201010 is refused on 10.03.2019 and
    // accepted on 31.12.2018.
    EXPECT_FALSE(LocateNoPay27CarForCountry("8701201010", "643", "643", "", d2019));
    EXPECT_TRUE(LocateNoPay27CarForCountry("8701201010", "643", "643", "", EncodeDate(2018, 12, 31)));
    EXPECT_TRUE(LocateNoPay27CarForCountry("8704900000", "643", "643", "", EncodeDate(2012, 1, 1)));
    EXPECT_FALSE(LocateNoPay27CarForCountry("8704900000", "804", "804", "", EncodeDate(2012, 1, 1)));
    EXPECT_FALSE(LocateNoPay27CarForCountry("8704229100", "643", "643", "", EncodeDate(2020, 8, 1)));
    EXPECT_EQ(CustVars::GoodRec.Rate27, 0);

    const auto fee = TariffTables::ArrPkm347_02062020_AvtoUtilSbor();
    ASSERT_FALSE(fee.empty());
    // The code is taken from the table itself, so the check holds when the table's rows change.
    // The assertion before it matters because front() on an empty table is undefined.
    EXPECT_TRUE(CalcPay::IsAvtoUtilSborKod(fee.front().MinKod));
    EXPECT_FALSE(CalcPay::IsAvtoUtilSborKod("0101210000"));
}
