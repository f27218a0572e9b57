// Payment 11: the transit declaration's fee by period, its further sheets and the free-trade waiver.

#include "EngineFixture.h"

#include "calculator/CalcPay11.h"

using namespace CalcPay;
using SysUtils::StrToDate;

using DeclarationFee = EngineTest;

TEST_F(DeclarationFee, ByPeriod) {
    // The dates sit on both sides of each rule change, 01.01.2021 and 05.09.2022. The expected
    // sums follow from the arguments: 130000 is 10 × 13000, 150000 is half of 300000 and 75000 a
    // quarter of it.
    struct Case {
        const char* date;
        int sheets;
        double first;
        // Sum on the separate line for further sheets; 0 also means that line must not be payable.
        // From 05.09.2022 even three sheets add nothing.
        double further;
        const char* unit;
        const char* kind;
    } cases[] = {
        {"31.12.2020", 0, 130000, 0, "", "EURO"},     {"31.12.2020", 2, 130000, 130000, "", "EURO"},
        {"01.01.2021", 1, 150000, 75000, "лист", ""}, {"04.09.2022", 0, 150000, 0, "лист", ""},
        {"05.09.2022", 3, 75000, 0, "ГТД", ""},
    };
    for (const Case& c : cases) {
        // The result leaves out further sheets: with 2 sheets on 31.12.2020 it stays 130000, and
        // the other 130000 stands in TransitFeeOfSheets.
        EXPECT_DOUBLE_EQ(Account11(13000, "ТР", c.sheets, "840", "156", 300000, StrToDate(c.date)), c.first)
            << c.date;
        EXPECT_EQ(pay(PaySlots::TransitFee).PayNo, "11");
        EXPECT_TRUE(pay(PaySlots::TransitFee).IsPay);
        EXPECT_EQ(pay(PaySlots::TransitFee).EkoEI, c.unit);
        EXPECT_EQ(pay(PaySlots::TransitFee).KindRate, c.kind);
        EXPECT_EQ(pay(PaySlots::TransitFee).CalcType, 2);
        EXPECT_DOUBLE_EQ(pay(PaySlots::TransitFeeOfSheets).Summa, c.further) << c.date;
        EXPECT_EQ(pay(PaySlots::TransitFeeOfSheets).IsPay, c.further > 0);
        EXPECT_DOUBLE_EQ(CustVars::AllPay[PaySlots::TransitFee].Summa, c.first);
    }
}

TEST_F(DeclarationFee, NoFee) {
    const TDateTime d = StrToDate("15.03.2023");
    // With these countries the ТР cases above pay, so the zero comes from the regime.
    EXPECT_EQ(Account11(13000, "ИМ", 0, "840", "156", 300000, d), 0);
    EXPECT_FALSE(pay(PaySlots::TransitFee).IsPay);
    EXPECT_EQ(pay(PaySlots::TransitFee).Summa, 0);
    // Both countries free-trade partners: no fee; one of them: the fee.
    EXPECT_EQ(Account11(13000, "ТР", 0, "643", "398", 300000, d), 0);
    // A waived fee still gets its payment number, so PayNo alone does not show that anything is
    // due.
    EXPECT_EQ(pay(PaySlots::TransitFee).PayNo, "11");
    EXPECT_FALSE(pay(PaySlots::TransitFee).IsPay);
    EXPECT_DOUBLE_EQ(Account11(13000, "ТР", 0, "643", "840", 300000, d), 75000);
    // A code no country row has is no free-trade partner.
    EXPECT_DOUBLE_EQ(Account11(13000, "ТР", 0, "643", "999", 300000, d), 75000);
}
