// Payment 20: the kinds of rate, the multiplier, the norm, the waivers, the
// decree routes and the 5 % ceiling.

#include "EngineFixture.h"

#include "calculator/CalcPay20.h"

using namespace CalcPay;
using SysUtils::EncodeDate;

namespace {

const TDateTime kDay = EncodeDate(2024, 3, 15);

struct Duty {
    QString regim = "ИМ40";
    QString origin = "840"; // a preference country: multiplier 1
    QString trade = "840";
    QString send = "840";
    QString code = "8471300000";
    QString g37c;
    QString g36b;
    bool fiz = false;
    bool komercial = false;
    double value = 1000; // in the contract currency, at G23 1 000 per unit
    double g23 = 1000;
    double norm = 0;
    double countYE = 0;
    TDateTime day = kDay;

    double run() const {
        return Account20(day, value, g23, 1, 10000, norm, regim, trade, origin, send, code, g37c, fiz,
                         komercial, countYE, 1, g36b);
    }
};

void setRates(double rate, double eko, int kind, const QString& unit = "166") {
    CustType::TGoodRec& g = CustVars::GoodRec;
    g.Rate20 = rate;
    g.LRate20 = 0;
    g.Ztl20 = false;
    g.EKORate20 = eko;
    g.EKOEdIzm20 = unit;
    g.KindRate20 = kind;
    g.IsZeroRate20 = false;
}

void applyPrivilege(const char* docNo, const char* docDate) {
    CustVars::SelLgotaRec.PayNo = "20";
    CustVars::SelLgotaRec.DocNo = QString::fromUtf8(docNo);
    CustVars::SelLgotaRec.DocDate = QString::fromUtf8(docDate);
    UGlVar::AppRec.IsNeedLgotaAccept = true;
}

} // namespace

using ImportDuty = EngineTest;

TEST_F(ImportDuty, KindsOfRate) {
    // Value 1 000 000 sum; 5 units at 20 dollars (10 000 sum per dollar) make 1
    // 000 000 sum.
    struct Case {
        double rate;
        double eko;
        int kind;
        double summa;
        const char* kindRate;
        int calcType;
        double payBase;
    } cases[] = {
        {10, 0, 0, 100000, "%", 1, 1000000},
        {0, 2, 1, 100000, "$ США", 2, 5},
        {10, 2, 2, 100000, "%", 1, 1000000}, // a tie goes to the ad valorem sum
        {5, 2, 2, 100000, "$ США", 2, 5},    // the specific sum is greater
        {10, 2, 3, 200000, "$ США", 4, 1000000},
        {10, 2, 7, 0, "", 0, 1000000}, // an unknown kind charges nothing
    };
    for (const auto& c : cases) {
        setRates(c.rate, c.eko, c.kind);
        Duty d;
        d.countYE = 5;
        EXPECT_DOUBLE_EQ(d.run(), c.summa) << c.kind << " " << c.rate;
        const auto& p = pay(PaySlots::ImportDuty);
        EXPECT_EQ(p.KindRate, c.kindRate) << c.kind;
        EXPECT_EQ(p.CalcType, c.calcType) << c.kind;
        EXPECT_DOUBLE_EQ(p.PayBase, c.payBase) << c.kind;
        EXPECT_DOUBLE_EQ(p.Rate, c.rate) << c.kind; // the ad valorem rate, whatever was charged
        EXPECT_EQ(p.IsPay, c.summa > 0);
    }
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(ImportDuty, DoubleRateAndTheFreeTradeZone) {
    setRates(10, 2, 3);
    Duty d;
    d.origin = "000"; // unknown origin: double rate
    d.countYE = 5;
    d.run();
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).ProcRate, 20);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).EkoRate, 4);
    EXPECT_EQ(CustVars::GoodRec.Mul20, 2);
    EXPECT_DOUBLE_EQ(CustVars::GoodRec.Rate20,
                     10); // the record keeps the tariff rate
    // All three countries free-trade partners: the duty is computed, then waived.
    d.origin = d.trade = d.send = "643";
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(pay(PaySlots::ImportDuty).PayNo, "20");
    EXPECT_FALSE(pay(PaySlots::ImportDuty).IsPay);
    EXPECT_EQ(CustVars::GoodRec.Mul20, 0);
}

TEST_F(ImportDuty, TheMultiplierQuestionIsAskedOnceAndOnlyWhenADutyIsDue) {
    setRates(10, 0, 0);
    Duty d;
    d.origin = "008"; // neither preference nor free trade, inside the window
                      // of 31.05.2022
    ui.answerNext(false);
    d.run();
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_TRUE(ui.asked[0].text.startsWith("Применить однократную ставку"));
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).ProcRate, 20);
    ui.answerNext(true);
    d.run();
    EXPECT_EQ(ui.asked.size(), 2u);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).ProcRate, 10);
    // No question for a regime without duty or for an individual's own goods.
    d.regim = "ИМ41";
    d.run();
    d.regim = "ИМ40";
    d.fiz = true;
    d.run();
    EXPECT_EQ(ui.asked.size(), 2u);
}

TEST_F(ImportDuty, NoDutyAndWaivedDuty) {
    setRates(10, 0, 0);
    Duty d;
    d.fiz = true;
    EXPECT_EQ(d.run(), 0);
    EXPECT_TRUE(pay(PaySlots::ImportDuty).PayNo.isEmpty()); // an individual's own goods: the slot stays reset
    d.komercial = true;
    EXPECT_DOUBLE_EQ(d.run(), 100000);
    d.fiz = d.komercial = false;
    d.day = EncodeDate(2019, 12, 31);
    d.regim = "ИМ41";
    ClearGoodPay(); // a new calculation
    EXPECT_EQ(d.run(), 0);
    EXPECT_TRUE(pay(PaySlots::ImportDuty).PayNo.isEmpty());
    struct Case {
        const char* g36b;
        const char* g37c;
    } waivers[] = {{"А", ""}, {"Е", ""}, {"", "01"}, {"", "180"}};
    for (const auto& w : waivers) {
        Duty v;
        v.g36b = w.g36b;
        v.g37c = w.g37c;
        EXPECT_EQ(v.run(), 0) << w.g36b << w.g37c;
        EXPECT_EQ(pay(PaySlots::ImportDuty).PayNo, "20");
        EXPECT_FALSE(pay(PaySlots::ImportDuty).IsPay);
        EXPECT_EQ(pay(PaySlots::ImportDuty).KindRate, "%");
        EXPECT_EQ(pay(PaySlots::ImportDuty).CalcType, 0);
    }
    // A zero-rate row whose alternative rate stands is waived.
    setRates(0, 0, 0);
    CustVars::GoodRec.LRate20 = 10;
    CustVars::GoodRec.Ztl20 = true;
    CustVars::GoodRec.IsZeroRate20 = true;
    EXPECT_EQ(Duty().run(), 0);
}

TEST_F(ImportDuty, TheNormComesOffInSum) {
    setRates(10, 2, 3);
    Duty d;
    d.countYE = 10;
    d.norm = 25; // 250 000 sum of the 1 000 000
    d.run();
    const auto& p = pay(PaySlots::ImportDuty);
    EXPECT_DOUBLE_EQ(p.ProcBase, 750000);
    EXPECT_DOUBLE_EQ(p.EkoBase,
                     7.5); // the norm's share 250 000 / 1 000 000 of the quantity
    EXPECT_DOUBLE_EQ(p.ProcSumma, 75000);
    EXPECT_DOUBLE_EQ(p.EkoSumma, 150000);
    // A norm above the value: no duty.
    setRates(10, 0, 0);
    d.norm = 200;
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(pay(PaySlots::ImportDuty).IsPay);
}

TEST_F(ImportDuty, FivePerCentCeiling) {
    UGlVar::AppRec.UsePp467_30122022 = true;
    setRates(10, 0, 0);
    Duty d;
    d.value = 1;
    EXPECT_DOUBLE_EQ(d.run(), 50);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).ProcRate, 5);
    EXPECT_EQ(pay(PaySlots::ImportDuty).KindRate, "%");
    EXPECT_DOUBLE_EQ(lpay(PaySlots::ImportDuty).Summa, 50);
    EXPECT_TRUE(lpay(PaySlots::ImportDuty).IsPay);
    d.g36b = "О";
    EXPECT_DOUBLE_EQ(d.run(), 50);
    d.g36b = "Б";
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(lpay(PaySlots::ImportDuty).Summa, 0);
    // Without the switch the duty stands.
    UGlVar::AppRec.UsePp467_30122022 = false;
    d.g36b.clear();
    EXPECT_DOUBLE_EQ(d.run(), 100);
}

TEST_F(ImportDuty, DecreeRoutesByTheAppliedPrivilege) {
    setRates(15, 0, 0);
    Duty d;
    d.day = EncodeDate(2025, 7, 1);
    applyPrivilege("ПП-193", "27.05.2025");
    EXPECT_DOUBLE_EQ(d.run(), 10000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).ProcRate, 1);
    EXPECT_EQ(pay(PaySlots::ImportDuty).PayNo, "20");
    d.origin = "000";
    d.run();
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).ProcRate, 2); // times the multiplier
    applyPrivilege("ПП-207", "26.06.2025");
    d.origin = "840";
    EXPECT_DOUBLE_EQ(d.run(), 20000);
    // A purely specific tariff rate: the route charges nothing.
    setRates(0, 2, 1);
    applyPrivilege("ПП-193", "27.05.2025");
    EXPECT_EQ(d.run(), 0);
    // A date text that differs in one character: the ordinary path.
    setRates(15, 0, 0);
    applyPrivilege("ПП-193", "27.05.2025 ");
    EXPECT_DOUBLE_EQ(d.run(), 150000);
    // Not accepted in this calculation: the ordinary path.
    applyPrivilege("ПП-193", "27.05.2025");
    UGlVar::AppRec.IsNeedLgotaAccept = false;
    EXPECT_DOUBLE_EQ(d.run(), 150000);
}

TEST_F(ImportDuty, DecreeTableRatesOrTheTariffWhenTheTableHasNoRow) {
    setRates(20, 0, 0);
    Duty d;
    d.origin = "000"; // double rate: the decree's rate is taken as it is
    d.code = "3303001000";
    applyPrivilege("ПП-393", "12.10.2022");
    EXPECT_DOUBLE_EQ(d.run(), 50000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).ProcRate, 5);
    // A code the decree's table does not hold: the tariff applies (double 20 %).
    d.code = "8471300000";
    EXPECT_DOUBLE_EQ(d.run(), 400000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportDuty).ProcRate, 40);
    // Likewise after the table row's last day.
    d.code = "3303001000";
    d.day = EncodeDate(2025, 12, 20);
    EXPECT_DOUBLE_EQ(d.run(), 400000);
}
