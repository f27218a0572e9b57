// Payment 10: the fee before and from 2021, the fee by sheet, the waivers and the limit rule.

#include "EngineFixture.h"

#include "calculator/CalcPay10.h"

using namespace CalcPay;
using SysUtils::EncodeDate;
using SysUtils::StrToDate;

namespace {

// The driver's first two calls for one calculation (value in sum: G45 × G23 ÷ CurrCount).
void runFee(const QString& regim, const QString& code, const QString& date, double g45,
            const QString& g36a = {}, const QString& g37c = {}, bool fiz = false, bool komercial = false,
            bool lekarstva = false, double g23 = 1, double kursUsd = 10000) {
    const TDateTime d = StrToDate(date);
    const double usd = g45 * g23 / kursUsd;
    Account10(regim, code, fiz, komercial, false, lekarstva, 340000, 1000, "", g37c, g36a, g45, g45, usd, g23,
              1, kursUsd, 14000, 100, true, false, date, d, 1);
    Account10_01012021(regim, code, fiz, komercial, false, lekarstva, 340000, 1000, "", g37c, g36a, g45, g45,
                       usd, g23, 1, kursUsd, 14000, 100, true, false, date, d, 1, true);
}

} // namespace

using CustomsFee = EngineTest;

TEST_F(CustomsFee, Before2021APercentageOfTheValue) {
    runFee("ИМ40", "8471300000", "15.05.2015", 10000000);
    const auto& p = pay(PaySlots::CustomsFee);
    EXPECT_EQ(p.PayNo, "10");
    EXPECT_TRUE(p.IsPay);
    EXPECT_DOUBLE_EQ(p.Rate, 0.2);
    EXPECT_EQ(p.KindRate, "%");
    EXPECT_EQ(p.CalcType, 1);
    EXPECT_DOUBLE_EQ(p.PayBase, 10000000);
    EXPECT_DOUBLE_EQ(p.Summa, 20000);
    EXPECT_DOUBLE_EQ(CustVars::AllPay[PaySlots::CustomsFee].Summa, 20000);
    // 31.12.2020 is the last day of the percentage.
    runFee("ИМ40", "8471300000", "31.12.2020", 10000000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFee).Summa, 20000);
}

TEST_F(CustomsFee, Before2021WaiversMoveTheFeeToTheReliefLine) {
    struct Case {
        const char* regim;
        const char* g36a;
        const char* g37c;
        bool fiz;
        bool komercial;
        double value;
    } cases[] = {
        {"ИМ40", "А", "", false, false, 10000000},  // preference letter
        {"ИМ40", "", "05", false, false, 10000000}, // procedure feature
        {"ИМ40", "", "", true, false, 5000000},     // an individual within the 1000-dollar norm (in sum)
    };
    for (const Case& c : cases) {
        runFee(c.regim, "8471300000", "15.05.2015", c.value, c.g36a, c.g37c, c.fiz, c.komercial);
        EXPECT_EQ(pay(PaySlots::CustomsFee).Summa, 0) << c.g36a << c.g37c;
        EXPECT_FALSE(pay(PaySlots::CustomsFee).IsPay);
        EXPECT_DOUBLE_EQ(lpay(PaySlots::CustomsFee).Summa, c.value * 0.002);
        EXPECT_TRUE(lpay(PaySlots::CustomsFee).IsPayNeed);
    }
    // Above the norm the individual pays: 1000 dollars at 10 000 sum is 10 000 000 sum.
    runFee("ИМ40", "8471300000", "15.05.2015", 10000001, "", "", true, false);
    EXPECT_GT(pay(PaySlots::CustomsFee).Summa, 0);
    // The contract currency's rate does not enter the norm: 400 units at 20 000 sum is 8 000 000.
    runFee("ИМ40", "8471300000", "15.05.2015", 400, "", "", true, false, false, 20000);
    EXPECT_EQ(pay(PaySlots::CustomsFee).Summa, 0);
    runFee("ИМ40", "8471300000", "15.05.2015", 600, "", "", true, false, false, 20000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFee).Summa, 24000);
}

TEST_F(CustomsFee, Before2021TransitAndSomeRegimesHaveNoFeeAtAll) {
    for (const char* regim : {"ТР80", "ТР10", "ИМ70", "ИМ75", "ЭК75"}) {
        runFee(regim, "8471300000", "15.05.2015", 10000000);
        EXPECT_EQ(pay(PaySlots::CustomsFee).Summa, 0) << regim;
        EXPECT_FALSE(pay(PaySlots::CustomsFee).IsPay);
        EXPECT_EQ(lpay(PaySlots::CustomsFee).Summa, 0);
        EXPECT_FALSE(lpay(PaySlots::CustomsFee).IsPayNeed);
    }
}

TEST_F(CustomsFee, From2021TheScaleInBaseAmounts) {
    // 15 000 dollars on the import scale of 2025: 1.5 base amounts.
    runFee("ИМ40", "8471300000", "01.01.2021", 150000000);
    const auto& p = pay(PaySlots::CustomsFee);
    EXPECT_DOUBLE_EQ(p.Rate, 1.5);
    EXPECT_DOUBLE_EQ(p.EkoRate, 1.5);
    EXPECT_EQ(p.KindRate, "БРВ");
    EXPECT_EQ(p.EkoVal, "860");
    EXPECT_EQ(p.CalcType, 2);
    EXPECT_DOUBLE_EQ(p.PayBase, 340000);
    EXPECT_DOUBLE_EQ(p.ProcBase, 150000000);
    EXPECT_DOUBLE_EQ(p.Summa, 510000);
    // A preference letter waives it.
    runFee("ИМ40", "8471300000", "01.01.2021", 150000000, "Б");
    EXPECT_EQ(pay(PaySlots::CustomsFee).Summa, 0);
    EXPECT_DOUBLE_EQ(lpay(PaySlots::CustomsFee).Summa, 510000);
    // Transit from 2021: no line.
    runFee("ТР80", "8471300000", "15.03.2023", 150000000);
    EXPECT_EQ(pay(PaySlots::CustomsFee).Summa, 0);
    EXPECT_FALSE(pay(PaySlots::CustomsFee).IsPay);
}

TEST_F(CustomsFee, MedicinesAndBanknotes) {
    // Medicines under ИМ40 on 31.12.2024: 1.2 % of the value in sum; on 01.01.2025 no line at all.
    runFee("ИМ40", "3004900000", "31.12.2024", 1000000, "", "", false, false, true);
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFee).Rate, 1.2);
    EXPECT_EQ(pay(PaySlots::CustomsFee).KindRate, "%");
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFee).PayBase, 1000000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFee).Summa, 12000);
    runFee("ИМ40", "3004900000", "01.01.2025", 1000000, "", "", false, false, true);
    EXPECT_EQ(pay(PaySlots::CustomsFee).Summa, 0);
    EXPECT_FALSE(pay(PaySlots::CustomsFee).IsPay);
    // Banknotes under ИМ40 in 2023: the general calculator's line stands (2.5 base amounts).
    runFee("ИМ40", "4907003000", "15.03.2023", 1000000);
    EXPECT_EQ(pay(PaySlots::CustomsFee).KindRate, "БРВ");
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFee).Summa, 2.5 * 340000);
}

TEST_F(CustomsFee, BySheetBeforeAndFromMay2025) {
    Account10_IM51EX51IM61EX61_01012021(100, 200, 1000, 1, StrToDate("30.04.2025"), "ИМ51", "", 1, 340000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFeeOfSheets).Summa, 170000);
    EXPECT_EQ(pay(PaySlots::CustomsFeeOfSheets).EkoEI, "лист");
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFeeOfSheets).ProcBase, 200000); // G45 from 13.07.2022
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFee).Summa, 85000);
    EXPECT_EQ(pay(PaySlots::CustomsFee).PayNo, "11");
    Account10_IM51EX51IM61EX61_01012021(100, 200, 1000, 1, StrToDate("01.05.2025"), "ИМ51", "", 1, 340000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFeeOfSheets).Summa, 85000);
    EXPECT_EQ(pay(PaySlots::CustomsFeeOfSheets).EkoEI, "ГТД");
    EXPECT_EQ(pay(PaySlots::CustomsFee).Summa, 0);
    Account10_IM51EX51IM61EX61_01012021(100, 200, 1000, 1, StrToDate("12.07.2022"), "ЭК61", "", 1, 340000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::CustomsFeeOfSheets).ProcBase, 100000); // G42 before 13.07.2022
    Account10_IM51EX51IM61EX61_01012021(100, 200, 1000, 1, StrToDate("12.07.2022"), "ЭК61", "А", 1, 340000);
    EXPECT_EQ(pay(PaySlots::CustomsFeeOfSheets).Summa, 0);
    EXPECT_DOUBLE_EQ(lpay(PaySlots::CustomsFeeOfSheets).Summa, 170000);
    EXPECT_EQ(Account10_IM51EX51IM61EX61_01012021(100, 200, 1000, 1, StrToDate("12.07.2022"), "ИМ40", "", 1,
                                                  340000),
              0);
}

TEST_F(CustomsFee, LimitsBefore2021) {
    int type = -1;
    const TDateTime d2012 = EncodeDate(2012, 1, 1);
    // Below 25 dollars: raised to 25 dollars (the later row wins).
    EXPECT_DOUBLE_EQ(SetPay10ByPkm204MinMax(2000, 100000, 30000, "ИМ40", d2012, false, false, type), 50000);
    EXPECT_EQ(type, 1);
    // Between 25 dollars and one base amount: one base amount, no dollar mark.
    EXPECT_DOUBLE_EQ(SetPay10ByPkm204MinMax(2000, 100000, 80000, "ИМ40", d2012, false, false, type), 100000);
    EXPECT_EQ(type, 0);
    // Above 3000 dollars: cut to 3000 dollars.
    EXPECT_DOUBLE_EQ(SetPay10ByPkm204MinMax(2000, 100000, 7000000, "ИМ40", d2012, false, false, type),
                     6000000);
    EXPECT_EQ(type, 2);
    // The mark of an earlier calculation does not survive one that hit no dollar limit.
    EXPECT_DOUBLE_EQ(SetPay10ByPkm204MinMax(2000, 100000, 200000, "ИМ40", d2012, false, false, type), 200000);
    EXPECT_EQ(type, 0);
    // Regime rows: half a base amount for ЭК10; complete equipment: at least one base amount.
    EXPECT_DOUBLE_EQ(
        SetPay10ByPkm204MinMax(2000, 100000, 100, "ЭК10", EncodeDate(2015, 5, 15), false, false, type),
        50000);
    EXPECT_DOUBLE_EQ(
        SetPay10ByPkm204MinMax(2000, 100000, 100, "ИМ40", EncodeDate(2015, 5, 15), true, false, type),
        100000);
    // Medicines and dates from 2021 are left as they are.
    EXPECT_DOUBLE_EQ(
        SetPay10ByPkm204MinMax(2000, 100000, 100, "ИМ40", EncodeDate(2015, 5, 15), false, true, type), 100);
    EXPECT_DOUBLE_EQ(
        SetPay10ByPkm204MinMax(2000, 100000, 100, "ИМ40", EncodeDate(2021, 1, 1), false, false, type), 100);
    // A fee that is not charged (waived or a regime without fee) stays 0.
    EXPECT_EQ(SetPay10ByPkm204MinMax(2000, 100000, 0, "ИМ40", EncodeDate(2015, 5, 15), false, false, type),
              0);
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(CustomsFee, LimitRuleReportsAnUnreadableTableDate) {
    const CustType::TRate10DateRec rows[] = {{"01.01.2000", "01.01.2100", "", 0.2, 1, 0, 0, 0},
                                             {"31.02.2012", "01.01.2100", "", 0.2, 0, 25, 3000, 1}};
    int type = -1;
    // The regime pass reads every row's dates first and stops at the bad one with the fee unchanged.
    EXPECT_DOUBLE_EQ(
        SetPay10ByPkm204MinMax(2000, 100000, 100, "ИМ40", EncodeDate(2015, 5, 15), false, false, type, rows),
        100);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Ошибка преобразования даты в SetPay10ByPkm204MinMax()!");
}

TEST_F(CustomsFee, SmallValuePredicates) {
    EXPECT_TRUE(CheckMinG12ForUridLica(1000, 100, 0, 0, false));
    EXPECT_FALSE(CheckMinG12ForUridLica(1000, 100, 0, 0, true));
    EXPECT_FALSE(CheckMinG12ForUridLica(1001, 100, 0, 0, false));
    EXPECT_TRUE(CheckMinG12ForFizLica(100, 10, 10));
    EXPECT_FALSE(CheckFreeProc10("000"));
    EXPECT_TRUE(CheckFreeProc10("43"));
    EXPECT_TRUE(CheckFreeRegim10("ТР80"));
}
