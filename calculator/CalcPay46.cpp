/*
 * Calculates four export fees under payment number 46, each in a slot of its own and each only for
 * the regime ЭК10. Every calculation starts with startFee, then tests date and goods code, and
 * returns 0 with the slot reset if the fee does not apply. Since startFee also clears the goods
 * rate record, these functions must run after anything that still needs the duty or excise rates
 * in it. The periods include their first day and exclude their end date.
 */
#include "calculator/CalcPay46.h"

#include "acts/Acts2018_2019.h"
#include "acts/Acts2023.h"
#include "calculator/CalcPay.h"
#include "foundation/CustVars.h"
#include "foundation/ptNumbFun.h"
#include "tariff/CustFunPredicates.h"

using namespace SysUtils;
using CustType::TPay;

namespace CalcPay {

namespace {

TDateTime day(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

bool isExport10(const QString& G1a, const QString& G1b) {
    return G1a + G1b == QStringLiteral("ЭК10");
}

bool isCottonYarn(const QString& GoodKod) {
    const QString head = GoodKod.left(4);
    return head == QStringLiteral("5205") || head == QStringLiteral("5206") || head == QStringLiteral("5207");
}

bool isKnittedFabric(const QString& GoodKod) {
    return GoodKod.left(2) == QStringLiteral("60");
}

// Clears the goods rate record and resets the fee's slot in GoodPay and GoodLPay.
TPay& startFee(PaySlots::TSlot slot) {
    // The rate record is cleared even if the fee turns out not to apply.
    ClearGoodRec();
    // The FeePP3693 slot starts as a percentage line; the other slots start as specific lines,
    // with the dollar sign in GoodPay only.
    const bool percent = slot == PaySlots::FeePP3693;
    for (TPay* p : {&CustVars::GoodPay[slot], &CustVars::GoodLPay[slot]}) {
        p->PayNo = QStringLiteral("46");
        p->IsPay = false;
        p->PayBase = p->ProcBase = p->EkoBase = p->Summa = p->Rate = p->ProcRate = p->EkoRate = 0;
        p->EkoEI.clear();
        p->EkoVal.clear();
        p->CalcType = percent ? 1 : 2;
        p->KindRate = percent ? QStringLiteral("%") : QString();
    }
    TPay& p = CustVars::GoodPay[slot];
    if (!percent)
        p.KindRate = QStringLiteral("$");
    return p;
}

double valueInSum(double G45, double G23, double CurrCount) {
    // A rate may be quoted for several units: 1,000 units at 9,000 sum per 100 are 90,000 sum. A
    // CurrCount of 0 or less is read as 1.
    return ptNumbFun::RoundTo2_(G45 * G23 / (CurrCount <= 0 ? 1 : CurrCount));
}

// A fee in dollars per kilogram of net weight.
void perKilogram(TPay& p, double G38, double rate, double G13) {
    p.EkoBase = G38;
    p.EkoRate = rate;
    // 20,000 kg at 0.05 make 1,000 dollars, which DollarToSum converts at the rate G13 before the
    // rounding.
    p.EkoSumma = p.Summa = RoundTo23ByMuNo(CustFun::DollarToSum(G38 * rate, G13));
    p.EkoEI = QStringLiteral("166");
    p.EkoVal = QStringLiteral("840");
    p.IsPay = true;
}

// Raw hides from 01.07.2024: the greater of P % of the value and E dollars per tonne (a tie goes
// to the percentage).
void greaterOfHides(TPay& p, double base, double G38, double G13, double P, double E) {
    p.ProcBase = base;
    p.ProcRate = P;
    p.ProcSumma = RoundTo23ByMuNo(base * P * 0.01);
    // The weight comes in kilograms and is rated in tonnes to three decimals: 12,345.6 kg count as
    // 12.346. The sum is worked out from this rounded figure.
    p.EkoBase = static_cast<double>(ptNumbFun::RoundTo_(G38 / 1000, 3));
    p.EkoRate = E;
    p.EkoEI = QStringLiteral("тн");
    p.EkoVal = QStringLiteral("840");
    p.EkoSumma = RoundTo23ByMuNo(CustFun::DollarToSum(p.EkoBase * E, G13));
    // PayBase changes its meaning with the result: tonnes if the specific part wins, the value in
    // sum otherwise. Both parts stay recorded in the line either way.
    if (p.EkoSumma > p.ProcSumma) {
        p.PayBase = p.EkoBase;
        p.Rate = E;
        p.Summa = p.EkoSumma;
        p.KindRate = QStringLiteral("$");
        p.CalcType = 2;
    } else {
        p.PayBase = base;
        p.Rate = P;
        p.Summa = p.ProcSumma;
        p.KindRate = QStringLiteral("%");
        p.CalcType = 1;
    }
    p.IsPay = true;
}

} // namespace

double Account_UP6059_02092020(const QString& G1a, const QString& G1b, TDateTime DateOfm, double G13,
                               double CurrCount, double G38, const QString& GoodKod) {
    Q_UNUSED(CurrCount);
    TPay& p = startFee(PaySlots::FeeUP6059);
    const QString head = GoodKod.left(4);
    // The last day with a fee is 30 June 2025.
    if (DateOfm < day(2021, 1, 1) || DateOfm >= day(2025, 7, 1) ||
        (head != QStringLiteral("5002") && head != QStringLiteral("5003")) || !isExport10(G1a, G1b))
        return p.Summa;
    perKilogram(p, G38, Rate_UP6059_02092020, G13);
    return p.Summa;
}

double Account_UP5989_05052020(const QString& G1a, const QString& G1b, TDateTime DateOfm, double G13,
                               double CurrCount, double G23, double G45, double G38, const QString& GoodKod) {
    TPay& p = startFee(PaySlots::FeeUP5989);
    const bool yarn = isCottonYarn(GoodKod);
    if (DateOfm < day(2021, 1, 1) || DateOfm >= day(2025, 1, 1) || !isExport10(G1a, G1b) ||
        (!yarn && !isKnittedFabric(GoodKod)))
        return p.Summa;
    // The tests run from the earliest date up, so their order matters. Yarn pays 0.01 in 2021,
    // 0.05 until the end of October 2023 and 0.01 again after that; knitted fabric pays 0.01, then
    // 0.05 until the end of 2023, then 0.1.
    double r = 0;
    if (DateOfm < day(2022, 1, 1))
        r = 0.01;
    else if (DateOfm < day(2023, 11, 1))
        r = 0.05;
    else if (DateOfm < day(2024, 1, 1))
        r = yarn ? 0.01 : 0.05;
    else
        r = yarn ? 0.01 : 0.1;
    // The value is only recorded; the fee depends on the weight alone.
    p.ProcBase = valueInSum(G45, G23, CurrCount);
    perKilogram(p, G38, r, G13);
    return p.Summa;
}

double Account_Pp4453_16092019(const QString& G1a, const QString& G1b, TDateTime GtdDate, double G13,
                               double G23, double CurrCount, double G38, double G45, const QString& GoodKod) {
    TPay& p = startFee(PaySlots::FeePP4453);
    QString substCode, substTnved, prim, startDate, endDate;
    // A match in the CheckArrPp331_11102023 test means that no fee is due here. The strings it
    // fills are not used.
    if (!isExport10(G1a, G1b) ||
        SotFun::CheckArrPp331_11102023(GtdDate, GoodKod, substCode, substTnved, prim, startDate, endDate))
        return p.Summa;
    const QString head = GoodKod.left(4);
    const bool before2025 = GtdDate < day(2025, 1, 1);
    // Code 4104 counts as hides on every date, the other two only before 2025. From July 2024
    // those two still enter the hides branch but match none of its rates, so they pay nothing;
    // from 2025 the exit after that branch gives the same result.
    const bool hides =
        head == QStringLiteral("4104") ||
        (before2025 && (head == QStringLiteral("4105") || GoodKod == QStringLiteral("4106210000")));
    const double base = valueInSum(G45, G23, CurrCount);
    if (hides) {
        if (GtdDate < day(2021, 1, 1))
            return p.Summa;
        if (GtdDate < day(2024, 7, 1)) {
            // Until the end of June 2024 the fee is a plain 10 % of the value: 5,000,000 on
            // 50,000,000 sum.
            p.ProcBase = p.PayBase = base;
            p.ProcRate = p.Rate = 10;
            p.Summa = RoundTo23ByMuNo(base * 10 * 0.01);
            p.KindRate = QStringLiteral("%");
            p.CalcType = 1;
            p.IsPay = true;
        } else if (head == QStringLiteral("4104")) {
            if (GtdDate < day(2026, 1, 1))
                greaterOfHides(p, base, G38, G13, ProcRate_01072024_Koja, EcoRate_01072024_Koja);
            else if (GtdDate < day(2028, 1, 1))
                greaterOfHides(p, base, G38, G13, ProcRate_01012026_Koja, EcoRate_01012026_Koja);
            else if (GtdDate < day(2100, 1, 1))
                greaterOfHides(p, base, G38, G13, ProcRate_01012028_Koja, EcoRate_01012028_Koja);
        }
        return p.Summa;
    }
    if (!before2025)
        return p.Summa;
    const bool yarn = isCottonYarn(GoodKod);
    const bool fabric = isKnittedFabric(GoodKod);
    double r = 0;
    QString kind = QStringLiteral("$");
    // Yarn and knitted fabric alone are left from here on; other goods leave with no fee. Before
    // 2021 the rate is 0, which gives a line marked payable with a sum of 0.
    if (GtdDate >= day(2023, 11, 1)) {
        if (yarn) {
            r = 0.01;
            kind = QStringLiteral("сум");
        } else if (fabric) {
            r = GtdDate < day(2024, 1, 1) ? 0.05 : 0.1;
        } else {
            return p.Summa;
        }
    } else if (yarn || fabric) {
        r = GtdDate < day(2021, 1, 1) ? 0 : GtdDate < day(2022, 1, 1) ? Rate_01012021 : Rate_01012022;
    } else {
        return p.Summa;
    }
    p.IsPay = true;
    p.ProcBase = base;
    p.ProcRate = 0;
    p.EkoBase = p.PayBase = G38;
    p.EkoRate = p.Rate = r;
    p.EkoEI = QStringLiteral("кг");
    p.EkoVal = QStringLiteral("840");
    p.CalcType = 2;
    p.KindRate = kind;
    // For fabric in 2024, 10,000 kg at 0.1 and 12,500 sum per dollar give 12,500,000 sum. Unlike
    // perKilogram, this path also fills PayBase and Rate.
    p.Summa = RoundTo23ByMuNo(G38 * r * G13);
    return p.Summa;
}

// Does not go through startFee, so asking resets neither the slot nor the rate record. It knows no
// end date: Account_PP3693_03052018 adds the limit of 1 July 2025 itself, so a result of true
// after that does not mean a fee is charged.
bool CheckNeed_Account_PP3693_03052018(const QString& G1a, const QString& G1b, TDateTime GtdDate,
                                       const QString& GoodKod) {
    QString substCode, substTnved, prim, startDate, endDate;
    return GtdDate >= day(2019, 3, 6) && isExport10(G1a, G1b) &&
           SotFun::CheckArrPP3693_03052018_2(GtdDate, GoodKod, substCode, substTnved, prim, startDate,
                                             endDate);
}

double Account_PP3693_03052018(const QString& G1a, const QString& G1b, TDateTime GtdDate, double G23,
                               double CurrCount, double G45, const QString& GoodKod) {
    TPay& p = startFee(PaySlots::FeePP3693);
    if (GtdDate >= day(2025, 7, 1) || !CheckNeed_Account_PP3693_03052018(G1a, G1b, GtdDate, GoodKod))
        return p.Summa;
    p.ProcBase = p.PayBase = valueInSum(G45, G23, CurrCount);
    p.ProcRate = p.Rate = Rate_PP3693_03052018;
    p.Summa = RoundTo23ByMuNo(p.ProcBase * Rate_PP3693_03052018 * 0.01);
    p.IsPay = true;
    p.KindRate = QStringLiteral("%");
    p.CalcType = 1;
    return p.Summa;
}

} // namespace CalcPay
