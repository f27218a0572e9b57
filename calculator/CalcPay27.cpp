/*
 * Calculates the import excise by one of two methods that divide at 1 January 2021, and writes an
 * empty line for the export excise. The older method clears the goods record, looks up the rates
 * itself, fills the working line in pl27 and copies it to the slot. The newer one writes the slot
 * directly from rates already in CustVars::GoodRec, so nothing may clear that record between
 * IsNeedAkciz27 and Account27_01012021. Both methods begin by resetting the same slots, even for a
 * date outside their period, so the later call decides what the slots hold.
 */
#include "calculator/CalcPay27.h"

#include "calculator/CalcPay.h"
#include "calculator/PrivateImport.h"
#include "foundation/CustVars.h"
#include "foundation/ptNumbFun.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunCars.h"

using namespace SysUtils;
using CustType::TPay;

namespace CalcPay {

namespace {

void resetSlot(TPay& p, bool withSums) {
    p.PayNo = QStringLiteral("27");
    p.IsPay = false;
    p.PayBase = p.ProcBase = p.EkoBase = 0;
    p.Rate = p.ProcRate = p.EkoRate = p.Summa = 0;
    p.EkoEI.clear();
    p.EkoVal.clear();
    p.KindRate.clear();
    p.CalcType = 0;
    // Without this part the partial sums survive the reset, which is why Account27_01012021 sets
    // ProcSumma and EkoSumma to 0 itself.
    if (withSums) {
        p.ProcSumma = p.EkoSumma = 0;
        p.RateM4Proc = p.RateM4Eko = p.RateM4Spec = 0;
        p.CalcRate = 0;
    }
}

// The line computation before 2021 into the working line.
void pl27(double pG45, TDateTime DateOfCalc, const QString& GoodCode, const QString& TradeCountryKod,
          const QString& CountryOrKod, bool FizFace, bool IsKomercial, double NBAV, double CountYE,
          double CountDopEI, double G23, double CurrCount, double G13, const QString& CarYear,
          const QString& DateOfmGTD) {
    ResetWorkLine(QStringLiteral("27"));
    if (pG45 == 0)
        return;
    varIsPay = varIsPayNeed = true;
    // The car rules are asked in turn, and the second only if the first finds nothing. If either
    // matches, GetRate27 is skipped, and the rates read below are what ClearGoodRec and the car
    // rules left in the record.
    if (!CustFun::Locate27RusCar(GoodCode, TradeCountryKod, CountryOrKod, StrToDate(DateOfmGTD)) &&
        !CustFun::LocateNoPay27CarForCountry(GoodCode, TradeCountryKod, CountryOrKod, CarYear, DateOfCalc))
        GetRate27(GoodCode, QStringLiteral("1"), CountYE, DateOfmGTD, CarYear, CustType::rksAsking, 0);
    const CustType::TGoodRec& g = CustVars::GoodRec;
    varRate = varProcRate = g.Rate27;
    varEkoRate = g.EKORate27;
    if (varEkoRate > 0) {
        varEkoEI = g.EKOEdIzm27;
        varEkoVal = QStringLiteral("840");
    }
    varRateM4Proc = varRate;
    varProcBase = static_cast<double>(ptNumbFun::RoundTo_(pG45 * G23 / CurrCount, 2));
    if (varProcBase < 0)
        varProcBase = 0;
    // For vehicles the quantity is per vehicle: 2,000 units each and 3 vehicles give a base of
    // 6,000. For other goods CountDopEI has no effect.
    varEkoBase = g.IsAuto ? CountYE * CountDopEI : CountYE;
    varProcSumma = RoundTo23ByMuNo(varProcRate * varProcBase * 0.01);
    varEKOSumma = RoundTo23ByMuNo(varEkoRate * G13 * varEkoBase);
    // The norm is taken from the tax, not from the base, and from one part only: the percentage
    // sum if there is one, otherwise the specific sum. It comes before the choice below, so it can
    // change the outcome: 500,000 less a norm of 200,000 is 300,000, and a specific sum of 400,000
    // then wins.
    if (FizFace && !IsKomercial) {
        if (varProcSumma > 0)
            varProcSumma = qMax(0.0, varProcSumma - NBAV);
        else if (varEKOSumma > 0)
            varEKOSumma = qMax(0.0, varEKOSumma - NBAV);
    }
    // With IsAddRate both parts are charged together; otherwise the greater one is, and a tie goes
    // to the percentage. PayBase and Rate follow the part that was chosen, or the percentage when
    // the parts are added.
    if (g.IsAddRate) {
        varSumma = varProcSumma + varEKOSumma;
        varRate = varProcRate;
        varPayBase = varProcBase;
        varKindRate = QStringLiteral("$США");
        varCalcType = 4;
    } else if (varProcSumma >= varEKOSumma) {
        varSumma = varProcSumma;
        varRate = varProcRate;
        varPayBase = varProcBase;
        varKindRate = QStringLiteral("%");
        varCalcType = 1;
    } else {
        varSumma = varEKOSumma;
        varRate = varEkoRate;
        varPayBase = varEkoBase;
        varKindRate = QStringLiteral("$ США");
        varCalcType = 2;
    }
}

} // namespace

bool IsNeedAkciz27(const QString& GoodCode, const QString& GoodNo, double CountDEI, const QString& DateOfmGTD,
                   const QString& CarYear, CustType::TRateKindSelect KindRateSelect, int DefineNo) {
    return GetRate27(GoodCode, GoodNo, CountDEI, DateOfmGTD, CarYear, KindRateSelect, DefineNo);
}

double Account27(TDateTime DateOfCalc, const QString& Regim, const QString& G37c, const QString& GoodCode,
                 const QString& TradeCountryKod, const QString& CountryOrKod, const QString& G36c,
                 bool FizFace, bool IsKomercial, double NBAV, double CountYE, double CountDopEI, double G45,
                 double G23, double CurrCount, double G13, const QString& CarYear,
                 const QString& DateOfmGTD) {
    TPay& p = CustVars::GoodPay[PaySlots::ImportExcise];
    resetSlot(p, true);
    resetSlot(CustVars::GoodLPay[PaySlots::ImportExcise], false);
    // The date is tested before ClearGoodRec, so a call for a date from 2021 on leaves the rates
    // in the goods record intact for Account27_01012021.
    if (DateOfCalc >= EncodeDate(2021, 1, 1) || IsPrivateImport(DateOfCalc, Regim, FizFace, IsKomercial))
        return p.Summa;
    ClearGoodRec();
    if (CurrCount == 0)
        CurrCount = 1;
    // A missing vehicle count is read as one vehicle; a 0 would wipe out the specific base of a
    // car in pl27.
    if (CountDopEI == 0)
        CountDopEI = 1;
    // A free regime skips the rate lookup altogether. The waivers by preference and procedure come
    // after it, so the lookup and its effects on the goods record have already happened when they
    // clear the line.
    if (!CheckFreeRegim27(Regim)) {
        pl27(G45, DateOfCalc, GoodCode, TradeCountryKod, CountryOrKod, FizFace, IsKomercial, NBAV, CountYE,
             CountDopEI, G23, CurrCount, G13, CarYear, DateOfmGTD);
        CopyWorkLine(p);
        if (CheckFreePref27(G36c) || CheckFreeProc27(G37c) || CheckMorazmRegim27(Regim)) {
            p.IsPayNeed = false;
            p.PayBase = p.ProcBase = p.EkoBase = 0;
            p.Rate = p.ProcRate = p.EkoRate = 0;
            p.Summa = p.ProcSumma = p.EkoSumma = 0;
            p.CalcRate = 0;
            p.EkoEI.clear();
        }
    }
    resetSlot(CustVars::GoodLPay[PaySlots::ImportExcise], false);
    return p.Summa;
}

double Account27_01012021(TDateTime DateOfCalc, const QString& Regim, const QString& RegimName,
                          const QString& RegimNo, const QString& G37c, const QString& G36c, bool FizFace,
                          bool IsKomercial, double CountYE, double G23, int CurrCount, double G45) {
    TPay& p = CustVars::GoodPay[PaySlots::ImportExcise];
    resetSlot(p, false);
    p.ProcSumma = p.EkoSumma = 0;
    resetSlot(CustVars::GoodLPay[PaySlots::ImportExcise], false);
    const QString regim = RegimName + RegimNo;
    // ИМ70 and ИМ74 are excluded by their exact text, whatever IsThisIm40 and IsThisIm42 answer
    // for them. The private import test stands last, so it is reached only for a regime and date
    // that this method covers.
    if (DateOfCalc < EncodeDate(2021, 1, 1) || regim == QStringLiteral("ИМ70") ||
        regim == QStringLiteral("ИМ74") ||
        !(CustFun::IsThisIm40(RegimName, RegimNo) || CustFun::IsThisIm42(RegimName, RegimNo)) ||
        IsPrivateImport(DateOfCalc, Regim, FizFace, IsKomercial))
        return p.Summa;
    const double count = CurrCount == 0 ? 1 : CurrCount;
    const double base = ptNumbFun::RoundTo2_(G45 * G23 / count);
    const CustType::TGoodRec& g = CustVars::GoodRec;
    const auto adValorem = [&] {
        p.ProcBase = base;
        p.ProcRate = g.Rate27;
        p.ProcSumma = RoundTo23ByMuNo(base * g.Rate27 * 0.01);
    };
    const auto specific = [&] { // the rate is in sum already
        p.EkoBase = CountYE;
        p.EkoRate = g.EKORate27;
        p.EkoSumma = RoundTo23ByMuNo(CountYE * g.EKORate27);
        p.EkoEI = g.EKOEdIzm27;
        p.EkoVal = QStringLiteral("860");
    };
    // The kinds combine as in the duty: percentage, specific, the greater, or the total. For kind
    // 2, a base of 10,000,000 at 5 % gives 500,000, while 100 units at 6,000 sum give 600,000, so
    // the specific part is charged with the quantity as PayBase (figures before rounding).
    switch (g.KindRate27) {
    case 0:
        adValorem();
        p.PayBase = base;
        p.Summa = p.ProcSumma;
        p.CalcType = 1;
        break;
    case 1:
        p.ProcBase = base;
        specific();
        p.PayBase = CountYE;
        p.Summa = p.EkoSumma;
        p.CalcType = 2;
        break;
    case 2:
        adValorem();
        specific();
        if (p.EkoSumma > p.ProcSumma) {
            p.Summa = p.EkoSumma;
            p.PayBase = CountYE;
            p.CalcType = 2;
        } else {
            p.Summa = p.ProcSumma;
            p.PayBase = base;
            p.KindRate = QStringLiteral("%");
            p.CalcType = 1;
        }
        break;
    case 3:
        adValorem();
        specific();
        p.Summa = RoundTo23ByMuNo(p.ProcSumma + p.EkoSumma);
        p.PayBase = base;
        p.CalcType = 4;
        break;
    default:
        break;
    }
    if (p.Summa > 0)
        p.IsPay = p.IsPayNeed = true;
    // The waivers act on the finished line and clear its bases and rates along with the sum, so
    // the slot does not show what was waived.
    if (CheckFreeRegim27(Regim) || CheckFreePref27(G36c) || CustFun::IsPererabotka180(G37c) ||
        CheckFreeProc27(G37c)) {
        resetSlot(p, false);
        p.ProcSumma = p.EkoSumma = 0;
    }
    return p.Summa;
}

double Account28() {
    // The charged and the relief slot are treated alike: each keeps the number 28 and a percent
    // sign, with a sum of 0.
    for (TPay* p :
         {&CustVars::GoodPay[PaySlots::ExportExcise], &CustVars::GoodLPay[PaySlots::ExportExcise]}) {
        p->PayNo = QStringLiteral("28");
        p->IsPay = false;
        p->Rate = p->PayBase = p->Summa = 0;
        p->EkoEI.clear();
        p->KindRate = QStringLiteral("%");
    }
    return 0;
}

} // namespace CalcPay
