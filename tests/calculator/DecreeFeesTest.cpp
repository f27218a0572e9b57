// Payment "46": the export fees of the silk, cotton yarn and raw hide decrees.

#include "EngineFixture.h"

#include "acts/ActData.h"
#include "calculator/CalcPay46.h"

using namespace CalcPay;
using SysUtils::StrToDate;

using DecreeFees = EngineTest;

// The fees are computed by calling the calculators directly with a regime, a date, exchange
// figures, quantities and a goods code, then comparing the returned sum with a figure worked by
// hand. A calculator also leaves the details of its charge in a slot of the shared payment table,
// which the tests read through pay(). The fixture clears that table before a test but not between
// calls inside one, so slot checks must directly follow the call they describe. Zero results mark
// the edges of a fee: a date out of its period, another regime or a code it does not cover.
TEST_F(DecreeFees, SilkByPeriod) {
    // 1 000 kg at 0.05 dollars a kilogram is 50 dollars, which at 12 000 sum makes 600 000. The
    // date is the last day with a fee, as the zero for 01.07.2025 below shows.
    EXPECT_DOUBLE_EQ(
        Account_UP6059_02092020("ЭК", "10", StrToDate("30.06.2025"), 12000, 1, 1000, "5002000000"), 600000);
    // p refers to the live slot, not a copy, so its fields have to be read before the next
    // calculator call.
    const auto& p = pay(PaySlots::FeeUP6059);
    EXPECT_EQ(p.PayNo, "46");
    EXPECT_EQ(p.KindRate, "$");
    EXPECT_EQ(p.EkoEI, "166");
    EXPECT_EQ(p.EkoVal, "840");
    EXPECT_DOUBLE_EQ(p.EkoRate, 0.05);
    EXPECT_EQ(p.PayBase, 0);
    EXPECT_EQ(Account_UP6059_02092020("ЭК", "10", StrToDate("01.07.2025"), 12000, 1, 1000, "5002000000"), 0);
    EXPECT_EQ(Account_UP6059_02092020("ЭК", "10", StrToDate("31.12.2020"), 12000, 1, 1000, "5003000000"), 0);
    EXPECT_EQ(Account_UP6059_02092020("ИМ", "40", StrToDate("30.06.2025"), 12000, 1, 1000, "5002000000"), 0);
    EXPECT_EQ(Account_UP6059_02092020("ЭК", "10", StrToDate("30.06.2025"), 12000, 1, 1000, "5004000000"), 0);
}

TEST_F(DecreeFees, CottonYarnAndKnittedFabricInBothSlots) {
    // With 1 000 kg at 12 000 sum per dollar, 120 000 means 0.01 dollars a kilogram, 600 000 means
    // 0.05 and 1 200 000 means 0.10. The rows for 15.11.2023 differ only in code, which shows that
    // yarn and knitted fabric have separate rates on one day.
    struct Case {
        const char* date;
        const char* code;
        double slot19;
        double slot21;
    } cases[] = {
        {"15.06.2021", "5205110000", 120000, 120000},
        {"15.06.2022", "5205110000", 600000, 600000},
        {"15.11.2023", "5205110000", 120000, 120000},
        {"15.11.2023", "6001100000", 600000, 600000},
        {"15.06.2024", "6001100000", 1200000, 1200000},
        {"15.06.2024", "5207100000", 120000, 120000},
        {"01.01.2025", "6001100000", 0, 0},
        {"31.12.2020", "5205110000", 0, 0},
    };
    for (const Case& c : cases) {
        // This calculator takes the value 5 000 000 before the weight 1 000, while the one below
        // takes the weight first. Both are plain numbers, so swapped arguments would still
        // compile.
        EXPECT_DOUBLE_EQ(
            Account_UP5989_05052020("ЭК", "10", StrToDate(c.date), 12000, 1, 1, 5000000, 1000, c.code),
            c.slot19)
            << c.date << " " << c.code;
        EXPECT_DOUBLE_EQ(
            Account_Pp4453_16092019("ЭК", "10", StrToDate(c.date), 12000, 1, 1, 1000, 5000000, c.code),
            c.slot21)
            << c.date << " " << c.code;
    }
    // The loop ends on a row without a fee, so the call is repeated for a charged date before the
    // slot is read. Both calculators give 120 000 here, yet their slots describe the rate
    // differently: sum and "кг" in this one, "$" and "166" in the other.
    Account_Pp4453_16092019("ЭК", "10", StrToDate("15.11.2023"), 12000, 1, 1, 1000, 5000000, "5205110000");
    EXPECT_EQ(pay(PaySlots::FeePP4453).KindRate, "сум");
    EXPECT_EQ(pay(PaySlots::FeePP4453).EkoEI, "кг");
    EXPECT_DOUBLE_EQ(pay(PaySlots::FeePP4453).PayBase, 1000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::FeePP4453).ProcBase, 5000000);
    Account_UP5989_05052020("ЭК", "10", StrToDate("15.11.2023"), 12000, 1, 1, 5000000, 1000, "5205110000");
    EXPECT_EQ(pay(PaySlots::FeeUP5989).KindRate, "$");
    EXPECT_EQ(pay(PaySlots::FeeUP5989).EkoEI, "166");
}

TEST_F(DecreeFees, RawHidesByPeriod) {
    // 100 000 000 sum, 20 000 kg, 12 000 sum per dollar.
    const auto hides = [](const char* date, const char* code) {
        return Account_Pp4453_16092019("ЭК", "10", StrToDate(date), 12000, 1, 1, 20000, 100000000, code);
    };
    // 20 tonnes at 300 dollars and 12 000 sum make 72 000 000, whereas 10 % of the value would
    // give only 10 000 000. The slot therefore describes the charge by weight, with its base in
    // tonnes.
    EXPECT_DOUBLE_EQ(hides("01.08.2024", "4104110000"), 72000000);
    EXPECT_EQ(pay(PaySlots::FeePP4453).KindRate, "$");
    EXPECT_DOUBLE_EQ(pay(PaySlots::FeePP4453).EkoBase, 20);
    EXPECT_EQ(pay(PaySlots::FeePP4453).EkoEI, "тн");
    EXPECT_EQ(pay(PaySlots::FeePP4453).CalcType, 2);
    EXPECT_DOUBLE_EQ(hides("01.06.2024", "4104110000"), 10000000);
    EXPECT_EQ(pay(PaySlots::FeePP4453).KindRate, "%");
    EXPECT_EQ(hides("01.08.2024", "4105100000"), 0);
    EXPECT_EQ(hides("31.12.2020", "4104110000"), 0);
    // From 2026 and 2028 the greater of 20 % or 600 dollars a tonne, then 30 % or
    // 900.
    EXPECT_DOUBLE_EQ(hides("15.01.2026", "4104110000"), 144000000);
    // The lambda fixes 20 000 kg, at which the charge by weight would win again, so this call
    // passes 1 000 kg. One tonne at 900 dollars is 10 800 000 sum, less than 30 % of the value, 30
    // 000 000.
    EXPECT_DOUBLE_EQ(Account_Pp4453_16092019("ЭК", "10", StrToDate("15.01.2028"), 12000, 1, 1, 1000,
                                             100000000, "4104110000"),
                     30000000);
    EXPECT_EQ(pay(PaySlots::FeePP4453).KindRate, "%");
    // The leather list of 11.10.2023 holds 4105 until 2025: no fee; before that
    // list, 10 %.
    EXPECT_EQ(hides("01.12.2024", "4105100000"), 0);
    EXPECT_DOUBLE_EQ(hides("01.12.2022", "4105100000"), 10000000);
    EXPECT_DOUBLE_EQ(hides("01.12.2022", "4106210000"), 10000000);
    // Another regime: none of the fees.
    EXPECT_EQ(Account_Pp4453_16092019("ИМ", "40", StrToDate("01.08.2024"), 12000, 1, 1, 20000, 100000000,
                                      "4104110000"),
              0);
}

TEST_F(DecreeFees, HidesFivePerCentAfterTheQuestion) {
    // The single row gives the test its own period and code range, so the answers below do not
    // depend on the built-in rows.
    const CustType::TDDMinMaxKodePrimRec rows[] = {{"06.03.2019", "01.01.2100", "4104", "4104999999", ""}};
    acts::ReplaceTableRows(tables::ArrExp::ArrPP3693_03052018_2, rows);
    // The day before the row starts gives no, and its first day gives yes. The next two checks
    // keep that first day and change only the regime or the code, 4107110000 lying above the row's
    // upper bound.
    EXPECT_FALSE(CheckNeed_Account_PP3693_03052018("ЭК", "10", StrToDate("05.03.2019"), "4104110000"));
    EXPECT_TRUE(CheckNeed_Account_PP3693_03052018("ЭК", "10", StrToDate("06.03.2019"), "4104110000"));
    EXPECT_FALSE(CheckNeed_Account_PP3693_03052018("ИМ", "40", StrToDate("06.03.2019"), "4104110000"));
    EXPECT_FALSE(CheckNeed_Account_PP3693_03052018("ЭК", "10", StrToDate("06.03.2019"), "4107110000"));
    // The base is 1 000 times 1 000, or 1 000 000 sum, and 5 % of it is 50 000.
    EXPECT_DOUBLE_EQ(
        Account_PP3693_03052018("ЭК", "10", StrToDate("30.06.2025"), 1000, 1, 1000, "4104110000"), 50000);
    const auto& p = pay(PaySlots::FeePP3693);
    EXPECT_EQ(p.PayNo, "46");
    EXPECT_EQ(p.KindRate, "%");
    EXPECT_EQ(p.CalcType, 1);
    EXPECT_DOUBLE_EQ(p.Rate, 5);
    EXPECT_DOUBLE_EQ(p.PayBase, 1000000);
    // From 01.07.2025 the question is still due, but the fee stays 0.
    EXPECT_TRUE(CheckNeed_Account_PP3693_03052018("ЭК", "10", StrToDate("01.07.2025"), "4104110000"));
    EXPECT_EQ(Account_PP3693_03052018("ЭК", "10", StrToDate("01.07.2025"), 1000, 1, 1000, "4104110000"), 0);
    EXPECT_FALSE(pay(PaySlots::FeePP3693).IsPay);
    // The replaced rows are put back by hand. EXPECT checks let the test run on after a failure,
    // so this line is still reached; a failed ASSERT above it would skip it.
    acts::ClearTableReplacements();
}
