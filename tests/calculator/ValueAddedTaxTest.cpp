// Payment 29: its base of value less the norm plus duty and excise, the waivers
// and the totals' marks.

#include "EngineFixture.h"

#include "calculator/CalcPay29.h"

using namespace CalcPay;
using SysUtils::EncodeDate;

using ValueAddedTax = EngineTest;

namespace {

const TDateTime kDay = EncodeDate(2023, 3, 15);

void setDutyAndExcise(double duty, double excise) {
    CustVars::GoodPay[PaySlots::ImportDuty].Summa = duty;
    CustVars::GoodPay[PaySlots::ImportExcise].Summa = excise;
}

} // namespace

TEST_F(ValueAddedTax, BaseIsValuePlusDutyAndExcise) {
    setDutyAndExcise(100, 50);
    EXPECT_DOUBLE_EQ(Account29(kDay, "ИМ40", "", "", 1000, 1, 1, 1, false, false, 0), 138);
    const auto& p = pay(PaySlots::ValueAddedTax);
    EXPECT_EQ(p.PayNo, "29");
    EXPECT_TRUE(p.IsPay);
    EXPECT_DOUBLE_EQ(p.PayBase, 1150);
    EXPECT_DOUBLE_EQ(p.ProcRate, 12);
    EXPECT_EQ(p.KindRate, "%");
    EXPECT_EQ(p.CalcType, 1);
    EXPECT_TRUE(CustVars::AllPay[PaySlots::ValueAddedTax].IsPay);
    EXPECT_TRUE(CustVars::AllPay[PaySlots::ValueAddedTax].IsPayNeed);
    // No caller keeps relief lines.
    EXPECT_EQ(lpay(PaySlots::ValueAddedTax).Summa, 0);
    EXPECT_FALSE(lpay(PaySlots::ValueAddedTax).IsPay);
}

TEST_F(ValueAddedTax, TheNormInSumComesOffTheValue) {
    setDutyAndExcise(0, 0);
    // 5 000 000 sum less 200 dollars at 10 000: base 3 000 000, tax 12 % on the day.
    Account29(kDay, "ИМ40", "", "", 500, 10000, 10000, 1, false, false, 200);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ValueAddedTax).PayBase, 3000000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ValueAddedTax).Summa, 360000);
    // A norm above the value: base and tax 0, the line still marked.
    Account29(kDay, "ИМ40", "", "", 500, 10000, 10000, 1, false, false, 600);
    EXPECT_EQ(pay(PaySlots::ValueAddedTax).PayBase, 0);
    EXPECT_EQ(pay(PaySlots::ValueAddedTax).Summa, 0);
    EXPECT_TRUE(pay(PaySlots::ValueAddedTax).IsPay);
    // The currency count divides the value; a count of 0 counts as 1.
    Account29(kDay, "ИМ40", "", "", 1000, 5000, 10000, 100, false, false, 0);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ValueAddedTax).PayBase, 50000);
    Account29(kDay, "ИМ40", "", "", 1000, 5, 10000, 0, false, false, 0);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ValueAddedTax).PayBase, 5000);
}

TEST_F(ValueAddedTax, NoTaxOrAWaivedOne) {
    setDutyAndExcise(100, 50);
    struct Case {
        const char* regim;
        const char* g36d;
        const char* g37c;
        bool fiz;
        bool komercial;
        TDateTime day;
        bool lineNumbered; // the waived line keeps its number, kind and type
    } cases[] = {
        {"ИМ40", "", "", true, false, kDay, true},     // an individual's own goods
        {"ЭК10", "", "", false, false, kDay, true},    // a regime without tax
        {"ИМ40", "В", "", false, false, kDay, true},   // preference letter
        {"ИМ40", "", "11", false, false, kDay, true},  // procedure feature
        {"ИМ40", "", "184", false, false, kDay, true}, // processing: no processing costs
    };
    for (const Case& c : cases) {
        Account29(c.day, c.regim, c.g37c, c.g36d, 1000, 1, 1, 1, c.fiz, c.komercial, 0);
        EXPECT_EQ(pay(PaySlots::ValueAddedTax).Summa, 0) << c.regim << c.g36d << c.g37c;
        EXPECT_EQ(pay(PaySlots::ValueAddedTax).PayNo, "29");
        EXPECT_EQ(pay(PaySlots::ValueAddedTax).KindRate, "%");
        EXPECT_EQ(pay(PaySlots::ValueAddedTax).CalcType, 1);
    }
    // Before 2020 the individual's own goods are taxed, at that day's 15 %; before 01.10.2019 at 20 %.
    Account29(EncodeDate(2019, 12, 31), "ИМ40", "", "", 1000, 1, 1, 1, true, false, 0);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ValueAddedTax).Summa, 172.5);
    Account29(EncodeDate(2019, 9, 30), "ИМ40", "", "", 1000, 1, 1, 1, true, false, 0);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ValueAddedTax).Summa, 230);
    // Commercial goods of an individual are taxed (12 % on the day).
    Account29(kDay, "ИМ40", "", "", 1000, 1, 1, 1, true, true, 0);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ValueAddedTax).Summa, 138);
}
