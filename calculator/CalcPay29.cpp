/*
 * Calculates the value added tax on top of the duty and excise sums found in their slots, so those
 * sums must be final, ceiling and waivers included. pl29 fills two sets of working variables, one
 * for the tax and one for the relief; Account29 copies both into the slots, marks the declaration
 * totals and then applies the waivers. The relief line lives only long enough to set its mark in
 * AllLPay.
 */
#include "calculator/CalcPay29.h"

#include "calculator/CalcPay.h"
#include "calculator/PrivateImport.h"
#include "foundation/CustVars.h"
#include "foundation/ptNumbFun.h"
#include "tariff/CustFunPredicates.h"

using CustType::TPay;

namespace CalcPay {

namespace {

void resetSlot(TPay& p) {
    p.PayNo = QStringLiteral("29");
    p.IsPay = p.IsPayNeed = false;
    p.PayBase = p.ProcBase = p.EkoBase = 0;
    p.Summa = p.Rate = p.ProcRate = p.EkoRate = 0;
    p.EkoEI.clear();
    p.EkoVal.clear();
    p.CalcType = 1;
    p.KindRate = QStringLiteral("%");
}

// The line computation: the working line and its relief line. KLgota is 1 for every caller, and the
// processing procedures have no processing costs from any caller, so their base is 0.
void pl29(double Rate, double pG45, double D, double A, double LD, double LA, const QString& G37c, double G23,
          double G13, double CurrCount, double NBPV) {
    varPayNo = QStringLiteral("29");
    varIsPay = false;
    varPayBase = varProcBase = varRate = varProcRate = varSumma = 0;
    varKindRate = QStringLiteral("%");
    varCalcType = 1;
    varCalcRate = 0;
    varIsLPay = varIsLPayNeed = false;
    varLPayBase = varLProcBase = varLRate = varLProcRate = varLSumma = varLProcSumma = 0;

    varIsPay = true;
    varRate = varProcRate = Rate;
    // Under a processing procedure both bases are 0, so the tax and the relief come out as 0 while
    // the rate is still recorded.
    const bool processing = CustFun::IsPererabotka(QString(), G37c);
    // A value of 10,000,000 sum without a norm, a duty of 1,000,000 and an excise of 500,000 make
    // a base of 11,500,000; at 12 % the tax is 1,380,000 before rounding. A norm above the total
    // gives a base of 0, not a negative tax. CurrCount must not be 0 here; Account29 sees to that.
    varPayBase = processing ? 0 : ptNumbFun::RoundTo2_(pG45 * G23 / CurrCount - NBPV * G13 + D + A);
    if (varPayBase < 0)
        varPayBase = 0;
    varProcBase = varPayBase;
    varSumma = varProcSumma = RoundTo23ByMuNo(varPayBase * varRate * 0.01);

    varLRate = varLProcRate = varRate;
    // The relief base gathers what the main base lost: the waived duty and excise plus the norm in
    // sum, taxed at the same rate. A waived duty of 300,000 and a norm of 2,500,000 give
    // 2,800,000.
    varLPayBase = processing ? 0 : ptNumbFun::RoundTo2_(LD + LA + NBPV * G13);
    if (varLPayBase < 0)
        varLPayBase = 0;
    varLProcBase = varLPayBase;
    varLSumma = varLProcSumma = RoundTo23ByMuNo(varLPayBase * varLRate * 0.01);
    if (varLSumma > 0)
        varIsLPay = varIsLPayNeed = true;
}

} // namespace

double Account29(TDateTime DateOfCalc, const QString& G1, const QString& G37c, const QString& G36d,
                 double G45, double G23, double G13, double CurrCount, bool FizFace, bool IsKomercial,
                 double NBPV) {
    if (CurrCount <= 0)
        CurrCount = 1;
    const double D = CustVars::GoodPay[PaySlots::ImportDuty].Summa;
    const double A = CustVars::GoodPay[PaySlots::ImportExcise].Summa;
    const double LD = CustVars::GoodLPay[PaySlots::ImportDuty].Summa;
    const double LA = CustVars::GoodLPay[PaySlots::ImportExcise].Summa;
    TPay& p = CustVars::GoodPay[PaySlots::ValueAddedTax];
    TPay& l = CustVars::GoodLPay[PaySlots::ValueAddedTax];
    resetSlot(p);
    resetSlot(l);
    if (IsPrivateImport(DateOfCalc, G1, FizFace, IsKomercial))
        return p.Summa;
    // For a free regime both slots stay as reset, and no mark is set on the totals.
    if (!CheckFreeRegim29(G1)) {
        pl29(CustFun::GetStavkaNDS(true, DateOfCalc, 15), G45, D, A, LD, LA, G37c, G23, G13, CurrCount, NBPV);
        p.PayNo = l.PayNo = varPayNo;
        p.IsPay = varIsPay;
        p.PayBase = varPayBase;
        p.ProcBase = varProcBase;
        p.Rate = varRate;
        p.ProcRate = varProcRate;
        p.Summa = varSumma;
        p.ProcSumma = varProcSumma;
        p.KindRate = l.KindRate = varKindRate;
        p.CalcType = l.CalcType = varCalcType;
        p.CalcRate = l.CalcRate = varCalcRate;
        l.IsPay = varIsLPay;
        l.PayBase = varLPayBase;
        l.ProcBase = varLProcBase;
        l.Rate = varLRate;
        l.ProcRate = varLProcRate;
        l.Summa = varLSumma;
        l.ProcSumma = varLProcSumma;
        // The marks on the totals are only set here, not cleared, so one item with relief is
        // enough to keep the mark.
        if (l.Summa > 0) {
            CustVars::AllLPay[PaySlots::ValueAddedTax].IsPay =
                CustVars::AllLPay[PaySlots::ValueAddedTax].IsPayNeed = true;
            l.IsPay = l.IsPayNeed = true;
        }
        p.IsPay = true;
        // This mark is set before the waiver is tested, so it also stands for goods whose own line
        // is cleared just below.
        CustVars::AllPay[PaySlots::ValueAddedTax].IsPay =
            CustVars::AllPay[PaySlots::ValueAddedTax].IsPayNeed = true;
        if (CheckFreePref29(G36d) || CheckFreeProc29(G37c)) {
            // The tax is waived: the relief line takes it (the relief slot is reset below, since no
            // caller keeps relief lines).
            p.IsPay = p.IsPayNeed = false;
            p.Rate = p.ProcRate = p.PayBase = p.ProcBase = p.Summa = p.ProcSumma = 0;
        }
    }
    // No caller keeps relief lines: the relief slot ends reset; the marks on the totals stay.
    resetSlot(l);
    // resetSlot leaves a percent sign behind, so the sign is removed separately.
    l.KindRate.clear();
    return p.Summa;
}

} // namespace CalcPay
