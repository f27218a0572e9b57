// Payments 27 and 28: the excise before 2021 with its own lookup, from 2021 from the rates the
// lookup left, the waivers and the zero line of the export excise.

#include "EngineFixture.h"

#include "calculator/CalcPay27.h"
#include "tariff/TariffTables.h"

using namespace CalcPay;
using SysUtils::EncodeDate;

namespace {

Rate27::TRate2727Rec exciseRow(const char* code, double proc, double eko, bool isAuto = false,
                               bool add = false) {
    Rate27::TRate2727Rec r;
    r.MinKod = code;
    r.MaxKod = QString(code) + QString(10 - int(qstrlen(code)), QLatin1Char('9'));
    r.SDate = "01.01.2015";
    r.ProcRate = proc;
    r.EkoRate = eko;
    r.EkoEdIzm = "166";
    r.EkoVal = "840";
    r.IsAuto = isAuto;
    r.IsAddRate = add;
    r.MaxKub = 100000;
    return r;
}

void setRates2021(double proc, double eko, int kind) {
    CustType::TGoodRec& g = CustVars::GoodRec;
    g.Rate27 = proc;
    g.EKORate27 = eko;
    g.EKOEdIzm27 = "166";
    g.KindRate27 = kind;
}

double excise2021(const char* regim, double countYE, const QString& g36c = {}, const QString& g37c = {},
                  TDateTime day = EncodeDate(2023, 3, 15)) {
    const QString r = QString::fromUtf8(regim);
    return Account27_01012021(day, r, r.left(2), r.mid(2), g37c, g36c, false, false, countYE, 1000, 1, 100);
}

double excise2020(const char* regim, const char* code, double countYE, double cars, bool fiz = false,
                  const QString& g36c = {}, TDateTime day = EncodeDate(2020, 6, 1)) {
    return Account27(day, QString::fromUtf8(regim), {}, code, "840", "840", g36c, fiz, false, 1, countYE,
                     cars, 100, 1000, 1, 10000, "2019", SysUtils::DateToStr(day));
}

} // namespace

using Excise = EngineTest;

TEST_F(Excise, From2021TheKindsOfRateInSum) {
    // Value 100 000 sum; 2 units at 1 000 sum.
    struct Case {
        double proc;
        double eko;
        int kind;
        double summa;
        const char* kindRate;
        const char* ekoVal;
        int calcType;
    } cases[] = {
        {10, 0, 0, 10000, "", "", 1},      {0, 1000, 1, 2000, "", "860", 2},
        {2, 1000, 2, 2000, "%", "860", 1}, // a tie goes to the ad valorem sum
        {1, 1000, 2, 2000, "", "860", 2},  {10, 1000, 3, 12000, "", "860", 4},
    };
    for (const auto& c : cases) {
        setRates2021(c.proc, c.eko, c.kind);
        EXPECT_DOUBLE_EQ(excise2021("ИМ40", 2), c.summa) << c.kind;
        const auto& p = pay(PaySlots::ImportExcise);
        EXPECT_EQ(p.KindRate, c.kindRate) << c.kind;
        EXPECT_EQ(p.EkoVal, c.ekoVal) << c.kind;
        EXPECT_EQ(p.CalcType, c.calcType) << c.kind;
        EXPECT_TRUE(p.IsPay);
        EXPECT_EQ(p.Rate, 0);
    }
}

TEST_F(Excise, From2021NoExciseOrAWaivedOne) {
    setRates2021(10, 0, 0);
    EXPECT_DOUBLE_EQ(excise2021("ИМ42", 0), 10000);
    for (const char* regim : {"ИМ70", "ИМ74", "ЭК10", "ИМ41"})
        EXPECT_EQ(excise2021(regim, 0), 0) << regim;
    EXPECT_EQ(excise2021("ИМ40", 0, {}, {}, EncodeDate(2020, 12, 31)), 0);
    for (const char* g36c : {"А", "Д"})
        EXPECT_EQ(excise2021("ИМ40", 0, QString::fromUtf8(g36c)), 0);
    for (const char* g37c : {"01", "180"})
        EXPECT_EQ(excise2021("ИМ40", 0, {}, QString::fromUtf8(g37c)), 0);
    EXPECT_EQ(pay(PaySlots::ImportExcise).PayNo, "27");
    EXPECT_FALSE(pay(PaySlots::ImportExcise).IsPay);
    // An individual's own goods.
    EXPECT_EQ(
        Account27_01012021(EncodeDate(2023, 3, 15), "ИМ40", "ИМ", "40", {}, {}, true, false, 0, 1000, 1, 100),
        0);
}

TEST_F(Excise, Before2021ItsOwnLookup) {
    TariffTables::ScopedRate27 rows(
        {exciseRow("8703", 0, 2, true), exciseRow("2203", 10, 0.5), exciseRow("2402", 10, 1, false, true)});
    // A car row: the quantity is per vehicle.
    EXPECT_DOUBLE_EQ(excise2020("ИМ40", "8703231981", 1500, 3), 90000000);
    EXPECT_DOUBLE_EQ(pay(PaySlots::ImportExcise).EkoBase, 4500);
    EXPECT_EQ(pay(PaySlots::ImportExcise).KindRate, "$ США");
    EXPECT_EQ(pay(PaySlots::ImportExcise).CalcType, 2);
    EXPECT_EQ(pay(PaySlots::ImportExcise).EkoVal, "840");
    // The greater part: 10 % of 100 000 sum against 0,5 dollars a litre.
    EXPECT_DOUBLE_EQ(excise2020("ИМ40", "2203000100", 1, 1), 10000);
    EXPECT_EQ(pay(PaySlots::ImportExcise).KindRate, "%");
    // Added parts.
    EXPECT_DOUBLE_EQ(excise2020("ИМ40", "2402200000", 1, 1), 20000);
    EXPECT_EQ(pay(PaySlots::ImportExcise).KindRate, "$США");
    EXPECT_EQ(pay(PaySlots::ImportExcise).CalcType, 4);
    // An individual before 2020: the norm of 1 sum comes off the charged part.
    EXPECT_DOUBLE_EQ(excise2020("ИМ40", "2203000100", 1, 1, true, {}, EncodeDate(2019, 12, 31)), 9999);
    // From 2020 the individual's own goods pay nothing.
    EXPECT_EQ(excise2020("ИМ40", "2203000100", 1, 1, true), 0);
    // Regimes without excise (ИМ51 among them) and a preference letter.
    EXPECT_EQ(excise2020("ИМ51", "2203000100", 1, 1), 0);
    EXPECT_EQ(pay(PaySlots::ImportExcise).PayNo, "27");
    EXPECT_EQ(excise2020("ИМ52", "2203000100", 1, 1), 0);
    EXPECT_EQ(excise2020("ИМ40", "2203000100", 1, 1, false, "Б"), 0);
    // The last day and the first day of the later calculator.
    EXPECT_DOUBLE_EQ(excise2020("ИМ40", "2203000100", 1, 1, false, {}, EncodeDate(2020, 12, 31)), 10000);
    EXPECT_EQ(excise2020("ИМ40", "2203000100", 1, 1, false, {}, EncodeDate(2021, 1, 1)), 0);
    EXPECT_EQ(lpay(PaySlots::ImportExcise).Summa, 0);
}

TEST_F(Excise, ExportExciseIsAZeroLine) {
    EXPECT_EQ(Account28(), 0);
    EXPECT_EQ(pay(PaySlots::ExportExcise).PayNo, "28");
    EXPECT_FALSE(pay(PaySlots::ExportExcise).IsPay);
    EXPECT_EQ(pay(PaySlots::ExportExcise).KindRate, "%");
}
