/*
 * Works out the import duty in stages, several of which can end the calculation early: private
 * import, duty-free regime, decree route, and last the ordinary tariff with its waivers and
 * ceiling. The ordinary path runs through the shared working line: pl20 fills the var variables,
 * CopyWorkLine moves them into the charged slot, and the ceiling reads varProcBase once more. The
 * decree routes write the slot directly and get neither norm, waivers nor ceiling. Both paths
 * consult the rates in CustVars::GoodRec, so that record must already describe the current goods,
 * and pl20 changes it when Ztl20 is set.
 */
#include "calculator/CalcPay20.h"

#include "acts/Acts1995_2014.h"
#include "calculator/CalcPay.h"
#include "calculator/PrivateImport.h"
#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "foundation/ptNumbFun.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunCars.h"

using namespace SysUtils;
using CustType::TPay;

namespace CalcPay {

namespace {

const QString kDollar = QStringLiteral("$ США");

void resetSlot(TPay& p, bool full) {
    p.IsPay = p.IsPayNeed = false;
    p.Rate = p.ProcRate = p.EkoRate = 0;
    p.PayBase = p.ProcBase = p.EkoBase = p.Summa = 0;
    p.EkoEI.clear();
    p.EkoVal.clear();
    p.KindRate.clear();
    p.CalcType = 1;
    // Account20 asks for the full reset only for the charged slot; in the relief slot the RateM4
    // fields and CalcRate keep their values.
    if (full) {
        p.RateM4Proc = p.RateM4Eko = p.RateM4Spec = 0;
        p.CalcRate = 0;
    }
}

// The relief slot ends without a relief line.
void resetRelief() {
    TPay& l = CustVars::GoodLPay[PaySlots::ImportDuty];
    l.IsPay = l.IsPayNeed = false;
    l.Rate = l.ProcRate = l.EkoRate = 0;
    l.PayBase = l.ProcBase = l.EkoBase = l.Summa = l.ProcSumma = l.EkoSumma = 0;
    l.EkoEI.clear();
    l.EkoVal.clear();
    l.CalcType = 0;
}

// A decree route: P % of the value and E dollars per unit, each times the multiplier M; the
// greater sum is charged (a tie goes to the percentage). needPositive: the ad valorem rate must be
// above 0 rather than at least 0. The goods' own rates decide which parts apply.
double decreeRoute(double P, double E, double M, const QString& unit, bool needPositive, double G45,
                   double G23, double G13, double CurrCount, double CountYE) {
    const CustType::TGoodRec& g = CustVars::GoodRec;
    if (CurrCount <= 0)
        CurrCount = 1;
    // No norm is subtracted, so a decree route charges on the full value. A CurrCount of 0 or less
    // has become 1 just above, which keeps this division defined.
    const double base = ptNumbFun::RoundTo2_(G45 * G23 / CurrCount);
    TPay& p = CustVars::GoodPay[PaySlots::ImportDuty];
    const bool procOk = needPositive ? P > 0 : P >= 0;
    double sum = 0;
    // The line is built in a copy, and the slot is overwritten only when a sum above 0 results;
    // otherwise the slot stays as the caller left it.
    TPay line = p;
    // With E at 0 it is enough that the goods have a percentage rate of their own; with E above 0
    // they need both a percentage and a dollar rate. When neither branch fits, sum stays 0 and
    // nothing is charged.
    if (procOk && E == 0 && g.Rate20 > 0) {
        line.Rate = line.ProcRate = M * P;
        line.PayBase = line.ProcBase = base;
        sum = ptNumbFun::RoundTo2_(base * M * P * 0.01);
        line.KindRate = QStringLiteral("%");
        line.CalcType = 1;
    } else if (procOk && E > 0 && g.Rate20 > 0 && g.EKORate20 > 0) {
        line.ProcRate = M * P;
        line.ProcBase = base;
        const double A = ptNumbFun::RoundTo2_(base * M * P * 0.01);
        line.EkoRate = M * E;
        line.EkoBase = CountYE;
        const double S = ptNumbFun::RoundTo2_(CountYE * M * E * G13);
        // For a base of 1,000,000 sum, P 10 and M 2, A is 200,000. With 100 units, E 0.1 and
        // 12,500 sum per dollar, S is 100 * 2 * 0.1 * 12,500 = 250,000, so the dollar part is
        // charged and CalcType becomes 2.
        if (S > A) {
            line.Rate = M * E;
            line.PayBase = CountYE;
            sum = S;
            line.KindRate = kDollar;
            line.CalcType = 2;
        } else {
            line.Rate = M * P;
            line.PayBase = base;
            sum = A;
            line.KindRate = QStringLiteral("%");
            line.CalcType = 1;
        }
    }
    if (sum > 0) {
        p = line;
        p.PayNo = QStringLiteral("20");
        p.IsPay = p.IsPayNeed = true;
        p.Summa = sum;
        p.EkoEI = unit;
        p.EkoVal = QStringLiteral("840");
    }
    resetRelief();
    return CustVars::GoodPay[PaySlots::ImportDuty].Summa;
}

// The privilege document the user applied in this calculation's duty step, when it is `docNo` of
// `docDate`.
bool privilegeApplied(const char16_t* docNo, const char16_t* docDate) {
    // Number and date must both match exactly, and the choice must have been made for payment 20.
    // SelLgotaRec holds a single document, so at most one route in runDecreeRoute can match.
    const CustType::TSelLgotaRec& s = CustVars::SelLgotaRec;
    return UGlVar::AppRec.IsNeedLgotaAccept && s.PayNo == QStringLiteral("20") &&
           s.DocNo == QStringView(docNo) && s.DocDate == QStringView(docDate);
}

// The decree routes by the applied privilege; false when none applies (or its table has no row
// for the code on the date, so that the tariff applies).
bool runDecreeRoute(TDateTime DateOfCalc, const QString& GoodCode, double G45, double G23, double G13,
                    double CurrCount, double CountYE) {
    double P = 0;
    double E = 0;
    QString unit;
    int kind = 0;
    // A result of true means that the route was taken, even if it charged 0; Account20 then
    // returns without trying the tariff.
    if (privilegeApplied(u"ПП-393", u"12.10.2022")) {
        if (!GetRate20_Pp393_12102022(GoodCode, DateOfCalc, P, E, unit, kind))
            return false;
        Account20_Pp393_12102022(P, E, unit, G45, G23, G13, CurrCount, CountYE);
        return true;
    }
    // The fixed rate is 1 % with no dollar part, so a multiplier of 2 makes it 2 %. The next route
    // works the same way from 2 %.
    if (privilegeApplied(u"ПП-193", u"27.05.2025")) {
        Account20_WhenTwoRate(G45, G23, G13, CurrCount, CountYE, 1, 0);
        return true;
    }
    if (privilegeApplied(u"ПП-207", u"26.06.2025")) {
        Account20_WhenTwoRate(G45, G23, G13, CurrCount, CountYE, 2, 0);
        return true;
    }
    if (privilegeApplied(u"ПП-181", u"02.06.2023")) {
        if (!GetRate20_ProtokolMKRVTO_03012025(GoodCode, DateOfCalc, P, E, unit, kind))
            return false;
        Account20_WhenTwoRate(G45, G23, G13, CurrCount, CountYE, P, E);
        return true;
    }
    return false;
}

// The line computation of the ordinary path into the working line.
void pl20(double pG45, double G23, double CurrCount, double G13, double NBPV, const QString& G37c,
          double CountYE, int AvtoCount) {
    ResetWorkLine(QStringLiteral("20"));
    // Without a customs value the working line stays as ResetWorkLine left it, and the part
    // charged by quantity is not worked out either.
    if (pG45 == 0)
        return;
    varIsPay = varIsPayNeed = true;
    CustType::TGoodRec& g = CustVars::GoodRec;
    // The multiplier of this calculation; the free-trade zone is a waiver, not a multiplier of 0.
    const int mul = g.Mul20 <= 0 ? 1 : g.Mul20;
    if (g.EKORate20 > 0) {
        varEkoEI = g.EKOEdIzm20;
        varEkoVal = QStringLiteral("840");
    }
    // This moves the rate inside the shared record: LRate20 is 0 afterwards, so the record has to
    // be filled again before another calculation with Ztl20 set.
    if (g.Ztl20) {
        g.Rate20 = g.LRate20;
        g.LRate20 = 0;
    }
    varRate = varProcRate = mul * g.Rate20;
    varEkoRate = mul * g.EKORate20;
    // The norm and the value, both in sum; the value's share above the norm bears the specific part.
    const double valueInSum = pG45 * G23 / CurrCount;
    // A value of 10,000,000 sum and a norm of 200 dollars at 12,500 leave a percentage base of
    // 7,500,000. The norm is a quarter of the value, so 40 units of one vehicle count as 30 in the
    // specific base. The test for a value above 0 avoids a division by zero.
    varPayBase = varProcBase = ptNumbFun::RoundTo2_(valueInSum - NBPV * G13);
    varEkoBase = AvtoCount * CountYE * (1 - (valueInSum > 0 ? NBPV * G13 / valueInSum : 0));
    varProcSumma = RoundTo23ByMuNo(varPayBase * varRate * 0.01);
    if (CustFun::IsPererabotka(QString(), G37c)) // processing: no norm, the whole quantity
        varEKOSumma = RoundTo23ByMuNo(CountYE * varEkoRate * AvtoCount * G13);
    else
        varEKOSumma = RoundTo23ByMuNo(varEkoBase * varEkoRate * G13);
    // KindRate20 decides how the two parts combine: 0 takes the percentage alone, 1 the specific
    // part alone, 2 the greater of them with a tie going to the percentage, and 3 their total. Any
    // other kind leaves varSumma untouched.
    switch (g.KindRate20) {
    case 0:
        varCalcType = 1;
        varKindRate = QStringLiteral("%");
        varSumma = varProcSumma;
        varPayBase = varProcBase;
        varEkoBase = varEkoRate = varEKOSumma = 0;
        varEkoEI.clear();
        varEkoVal.clear();
        break;
    case 1:
        varCalcType = 2;
        varKindRate = kDollar;
        varEkoVal = QStringLiteral("840");
        varSumma = varEKOSumma;
        varPayBase = varEkoBase;
        varProcBase = varProcRate = varProcSumma = 0;
        break;
    case 2:
        if (varProcSumma >= varEKOSumma) {
            varCalcType = 1;
            varKindRate = QStringLiteral("%");
            varSumma = varProcSumma;
        } else {
            varCalcType = 2;
            varKindRate = kDollar;
            varEkoVal = QStringLiteral("840");
            varSumma = varEKOSumma;
            varPayBase = varEkoBase;
        }
        break;
    case 3:
        varCalcType = 4;
        varKindRate = kDollar;
        varSumma = RoundTo23ByMuNo(varProcSumma + varEKOSumma);
        break;
    default:
        break;
    }
    varRateM4Proc = varRate;
}

} // namespace

// The ad valorem rate must be above 0 here: a table row with 0 % charges nothing, even if it has a
// dollar rate.
double Account20_Pp393_12102022(double ProcRate393, double EcoRate393, const QString& EcoEI393, double G45,
                                double G23, double G13, double CurrCount, double CountYE) {
    // The decree's rates are taken as they are: the multiplier does not apply to them.
    return decreeRoute(ProcRate393, EcoRate393, 1, EcoEI393, true, G45, G23, G13, CurrCount, CountYE);
}

// Reads GoodRec.Mul20 as it stands, so the multiplier must be set before the call. Unlike pl20,
// nothing here turns 0 into 1, and a multiplier of 0 gives a sum of 0. A percentage of 0 is
// accepted, so the dollar part can be charged alone.
double Account20_WhenTwoRate(double G45, double G23, double G13, double CurrCount, double CountYE,
                             double LgotaProcRate, double LgotaEkoRate) {
    return decreeRoute(LgotaProcRate, LgotaEkoRate, CustVars::GoodRec.Mul20, QString(), false, G45, G23, G13,
                       CurrCount, CountYE);
}

double Account20(TDateTime DateOfCalc, double G45orG42, double G23, double CurrCount, double G13, double NBPV,
                 const QString& G1, const QString& TradeCountryCode, const QString& CountryOrCode,
                 const QString& SendCountryCode, const QString& GoodCode, const QString& G37c, bool FizFace,
                 bool IsKomercial, double CountYE, int AvtoCount, const QString& G36b) {
    TPay& p = CustVars::GoodPay[PaySlots::ImportDuty];
    // Both slots are reset ahead of the first exit, so an early return cannot hand back the sum of
    // the previous goods.
    resetSlot(p, true);
    resetSlot(CustVars::GoodLPay[PaySlots::ImportDuty], false);
    if (IsPrivateImport(DateOfCalc, G1, FizFace, IsKomercial))
        return p.Summa;
    if (CheckFreeRegim20(G1)) { // the regime pays no duty: no multiplier, no question
        resetRelief();
        return p.Summa;
    }
    CustType::TGoodRec& g = CustVars::GoodRec;
    // The multiplier goes into the shared record because both the fixed decree rates and pl20 read
    // it from there; it has to be set before either runs.
    g.Mul20 = GetKMul20(CountryOrCode, TradeCountryCode, SendCountryCode, GoodCode, DateOfCalc, true);
    if (runDecreeRoute(DateOfCalc, GoodCode, G45orG42, G23, G13, CurrCount, CountYE))
        return p.Summa;
    if (CurrCount <= 0)
        CurrCount = 1;
    AvtoCount = CustFun::SetAvtoCountByG33(AvtoCount, GoodCode);
    pl20(G45orG42, G23, CurrCount, G13, NBPV, G37c, CountYE, AvtoCount);
    // The var variables keep their values after the copy, and the ceiling below relies on that: a
    // waiver clears p.ProcBase but not varProcBase.
    CopyWorkLine(p);

    // One ground is enough. Membership of the free-trade zone counts only if the goods are not cut
    // from it on that date, and Ztl20 is still set here although pl20 has already moved the rate.
    const bool waived = CheckFreePref20(G36b) || CheckFreeProc20(G37c) || (g.IsZeroRate20 && g.Ztl20) ||
                        CustFun::IsPererabotka180(G37c) ||
                        (ChecFreeZonaGoods(TradeCountryCode, CountryOrCode, SendCountryCode, DateOfCalc) &&
                         !SotFun::CheckGoodsCutFromFreeZona(DateOfCalc, GoodCode, TradeCountryCode));
    if (waived) {
        p.PayNo = QStringLiteral("20");
        p.IsPay = p.IsPayNeed = false;
        p.Rate = p.ProcRate = p.EkoRate = 0;
        p.PayBase = p.ProcBase = p.EkoBase = 0;
        p.Summa = p.ProcSumma = p.EkoSumma = 0;
        p.RateM4Eko = p.RateM4Spec = 0;
        p.CalcRate = 0;
        p.EkoEI.clear();
        p.EkoVal.clear();
        p.CalcType = 0;
    }
    resetRelief();
    // A norm above the value makes the bases in pl20 negative; a sum that is not above 0 ends as
    // exactly 0 and the line is not payable.
    if (p.Summa > 0) {
        p.IsPay = true;
    } else {
        p.Summa = 0;
        p.IsPay = false;
    }

    // The 5 % ceiling of the settings switch.
    const QString pref = Trim(G36b);
    // On a base of 10,000,000 sum the ceiling is 500,000. A duty of 800,000 is cut to that, and
    // the relief slot takes the other 300,000. This must follow resetRelief, which would erase the
    // excess.
    const double cap = ptNumbFun::RoundTo2_(varProcBase * 5 * 0.01);
    if (UGlVar::AppRec.UsePp467_30122022 && (pref.isEmpty() || pref == QStringLiteral("О")) &&
        p.Summa > cap) {
        TPay& l = CustVars::GoodLPay[PaySlots::ImportDuty];
        l.PayNo = QStringLiteral("20");
        l.IsPay = l.IsPayNeed = true;
        // A combined duty whose two parts each fit under the ceiling is still cut, but records no
        // relief: 3 % of 10,000,000 plus 400,000 gives 700,000, of which 500,000 is charged and
        // the relief sum is 0.
        const bool combinedWithinCap = p.CalcType == 4 && p.ProcRate <= 5 && p.EkoSumma <= cap;
        l.Summa = combinedWithinCap ? 0 : ptNumbFun::RoundTo2_(p.Summa - cap);
        p.Rate = p.ProcRate = 5;
        p.ProcBase = p.PayBase = varProcBase;
        p.ProcSumma = p.Summa = cap;
        p.EkoRate = p.EkoBase = p.EkoSumma = 0;
        p.EkoEI.clear();
        p.EkoVal.clear();
        p.KindRate = QStringLiteral("%");
        p.CalcType = 1;
        p.IsPay = p.IsPayNeed = true;
    }
    return p.Summa;
}

} // namespace CalcPay
