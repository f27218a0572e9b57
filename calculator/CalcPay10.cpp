/*
 * Computes the clearance fee and the fee by sheet into the shared payment tables, choosing the
 * rules by date. The computations by rate record empty the line, fetch the rate, then the base,
 * and write the sum to both the goods line and the total. When a waiver applies, the computed line
 * moves to the relief tables and the charged one is emptied, so the returned fee is 0. The
 * computations share the slot CustomsFee, so a later call can replace what an earlier one wrote.
 * The limits on the fee before 2021 are a separate step from sum to sum that leaves the tables
 * alone.
 */
#include "calculator/CalcPay10.h"

#include "acts/Acts1995_2014.h"
#include "calculator/CalcPay.h"
#include "foundation/CustConst.h"
#include "foundation/CustVars.h"
#include "foundation/ptNumbFun.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CalcPayFee.h"

using namespace CustType;
using namespace SysUtils;

namespace CalcPay {

namespace {

TDateTime day(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

// These regimes are charged by sheet, so the two computations from 2021 turn them away and only
// the sheet computation accepts them.
bool isSheetRegim(const QString& Regim) {
    return Regim == QStringLiteral("ИМ51") || Regim == QStringLiteral("ИМ61") ||
           Regim == QStringLiteral("ЭК51") || Regim == QStringLiteral("ЭК61");
}

// An empty fee line.
void clearPay(TPay& p, const QString& payNo) {
    // KLgota is left as it is; prepare sets it to 1 for the charged line.
    p.PayNo = payNo;
    p.IsPay = p.IsPayNeed = false;
    p.Rate = p.ProcRate = p.EkoRate = 0;
    p.PayBase = p.ProcBase = p.EkoBase = 0;
    p.Summa = 0;
    p.EkoEI.clear();
    p.EkoVal.clear();
    p.KindRate.clear();
    p.PayType.clear();
    p.CalcType = 0;
}

// The slot CustomsFee of GoodPay and GoodLPay.
void clearLine() {
    // The totals are not touched here; clearTotals or charge has to bring them into line.
    clearPay(CustVars::GoodPay[PaySlots::CustomsFee], QStringLiteral("10"));
    clearPay(CustVars::GoodLPay[PaySlots::CustomsFee], QStringLiteral("10"));
}

// The rates, bases, units and sum of a computed line, into the relief line that waives it.
void copyToRelief(const TPay& p, TPay& l) {
    // The flags, PayNo and CalcType stay as the relief line has them, so the caller sets what it
    // needs of these.
    l.Rate = p.Rate;
    l.ProcRate = p.ProcRate;
    l.EkoRate = p.EkoRate;
    l.PayBase = p.PayBase;
    l.ProcBase = p.ProcBase;
    l.EkoBase = p.EkoBase;
    l.EkoEI = p.EkoEI;
    l.EkoVal = p.EkoVal;
    l.KindRate = p.KindRate;
    l.Summa = p.Summa;
}

// Only flags and sums are reset; PayNo and the rate fields of the totals keep their values.
void clearTotals() {
    for (TPay* p : {&CustVars::AllPay[PaySlots::CustomsFee], &CustVars::AllLPay[PaySlots::CustomsFee]}) {
        p->IsPay = p->IsPayNeed = false;
        p->Summa = 0;
    }
}

// Clears the record of goods rates and takes a currency count of 0 as 1.
double prepare(double CurrCount) {
    // The count is a divisor in the value computation, so 0 must be replaced before use. A
    // negative count passes through unchanged.
    ClearGoodRec();
    CustVars::GoodPay[PaySlots::CustomsFee].KLgota = 1;
    return CurrCount == 0 ? 1 : CurrCount;
}

// Flags the line as charged before its rate is known; it expects clearLine to have run, since
// rates and bases are not reset here.
void openLine(const QString& kindRate) {
    TPay& p = CustVars::GoodPay[PaySlots::CustomsFee];
    p.PayNo = QStringLiteral("10");
    p.IsPay = p.IsPayNeed = true;
    p.Summa = 0;
    p.KindRate = kindRate;
}

// The fee by the base type of the base record; before 2021 only the types 0 to 2 are known.
double sumByBaseType(const TPay& p, int typeBase, double KursDollUSA, double KursEvro, bool withType3) {
    // Type 0 is a percentage of the value: a base of 50,000,000 at rate 0.2 gives 100,000. Types 1
    // and 2 multiply a quantity by a rate in dollars or euro and convert it to sum: 2 units at 10
    // dollars and 12,000 sum per dollar give 240,000. Type 3 uses no exchange rate. An unknown
    // type gives a fee of 0.
    switch (typeBase) {
    case 0:
        return p.PayBase * p.Rate * 0.01;
    case 1:
        return p.EkoBase * p.EkoRate * KursDollUSA;
    case 2:
        return p.EkoBase * p.EkoRate * KursEvro;
    case 3:
        return withType3 ? p.EkoBase * p.EkoRate : 0;
    default:
        return 0;
    }
}

// The fee line as charged; the totals follow it.
void charge(double sum) {
    // The total is assigned, not added to, so computing the same fee again does not double it.
    TPay& p = CustVars::GoodPay[PaySlots::CustomsFee];
    p.Summa = sum;
    TPay& all = CustVars::AllPay[PaySlots::CustomsFee];
    all.PayNo = p.PayNo;
    all.IsPay = p.IsPay;
    all.IsPayNeed = p.IsPayNeed;
    all.Summa = sum;
}

// A waived fee moves to the relief line; the charged line is cleared.
void waive() {
    TPay& p = CustVars::GoodPay[PaySlots::CustomsFee];
    TPay& l = CustVars::GoodLPay[PaySlots::CustomsFee];
    // The copy must come before clearPay empties the charged line, or the relief line would
    // receive zeros. It also needs charge to have run, because the waived sum is read from
    // p.Summa.
    copyToRelief(p, l);
    l.CalcType = p.CalcType;
    l.IsPayNeed = true;
    TPay& allL = CustVars::AllLPay[PaySlots::CustomsFee];
    allL.PayNo = l.PayNo;
    allL.IsPay = allL.IsPayNeed = true;
    allL.Summa = l.Summa;
    clearPay(p, QStringLiteral("10"));
    // charge has already put the fee into the total, so it is taken out again here.
    TPay& all = CustVars::AllPay[PaySlots::CustomsFee];
    all.IsPay = all.IsPayNeed = false;
    all.Summa = 0;
}

// Rate fields of the fee line from the rate record of the getters from 2021.
void takeRate2021(TPay& p, const TRate10Rec& r, bool general) {
    // CalcType 1 is a percentage, 2 an amount per unit. With any other value the rates stay at the
    // zeros of clearLine, and the fee comes out as 0. For the general fee the unit and currency
    // texts are fixed here instead of being taken from the record.
    if (r.CalcType == 1) {
        p.Rate = p.ProcRate = r.Rate;
        p.EkoRate = 0;
        p.EkoEI.clear();
        p.KindRate = QStringLiteral("%");
        p.EkoVal.clear();
        p.CalcType = 1;
    } else if (r.CalcType == 2) {
        p.Rate = r.Rate;
        p.ProcRate = 0;
        p.EkoRate = r.EkoRate;
        p.EkoEI = r.EkoEI;
        p.KindRate = general ? QStringLiteral("БРВ") : r.KindRate;
        p.EkoVal = general ? QStringLiteral("860") : r.EkoVal;
        p.CalcType = 2;
    }
}

// The switch CalcHlopok is needed as well as the matching code and regime; without it cotton is
// treated like other goods.
bool isCottonExport(bool CalcHlopok, const QString& GoodKod, const QString& Regim) {
    return CalcHlopok && CheckHlopokForExport(GoodKod, Regim);
}

} // namespace

// Picks the rules by DateOfCalc: 31.12.2020 still takes the old percentage fee, 01.01.2021 the
// computation for medicines, cotton and currency. The general fee from 2021 is not reached from
// here; Account10_01012021 has to be called for it. G12 serves only the old rules, G12USA and
// Listov only the new ones.
double Account10(const QString& Regim, const QString& GoodKod, bool FizFace, bool IsKomercial,
                 bool IsKomplectDevice, bool IsLekarstva12, double MinZp, double NBPV, const QString& G37b,
                 const QString& G37c, const QString& G36a, double G45, double G12, double G12USA, double G23,
                 double CurrCount, double KursDollUSA, double KursEvro, double Netto, bool IsNeedMinZp,
                 bool CalcHlopok, const QString& GtdDate, TDateTime DateOfCalc, int Listov) {
    Q_UNUSED(G37b);
    if (DateOfCalc < day(2021, 1, 1))
        return Account10_01012000(Regim, GoodKod, FizFace, IsKomercial, IsKomplectDevice, IsLekarstva12,
                                  MinZp, NBPV, G37c, G36a, G45, G12, G23, CurrCount, KursDollUSA, KursEvro,
                                  Netto, IsNeedMinZp, CalcHlopok, GtdDate, DateOfCalc);
    return Account10_01012021_Lekarstva_Hlopok(Regim, GoodKod, FizFace, IsKomercial, IsKomplectDevice,
                                               IsLekarstva12, MinZp, NBPV, G37c, G36a, G45, G12USA, G23,
                                               CurrCount, KursDollUSA, KursEvro, Netto, IsNeedMinZp,
                                               CalcHlopok, GtdDate, DateOfCalc, Listov);
}

// Charges the fee first and only then tests the waivers, so that a waived fee is still recorded
// with its rate, base and sum in GoodLPay. A fee of 100,000 that is waived leaves 100,000 there
// and returns 0.
double Account10_01012000(const QString& Regim, const QString& GoodKod, bool FizFace, bool IsKomercial,
                          bool IsKomplectDevice, bool IsLekarstva12, double MinZp, double NBPV,
                          const QString& G37c, const QString& G36a, double G45, double G12, double G23,
                          double CurrCount, double KursDollUSA, double KursEvro, double Netto,
                          bool IsNeedMinZp, bool CalcHlopok, const QString& GtdDate, TDateTime DateOfCalc) {
    Q_UNUSED(DateOfCalc);
    clearLine();
    CurrCount = prepare(CurrCount);
    openLine(QStringLiteral("%"));
    const bool cotton = isCottonExport(CalcHlopok, GoodKod, Regim);
    const bool currency = SotFun::CheckIsVvozValuta(GoodKod, Regim);
    TPay& p = CustVars::GoodPay[PaySlots::CustomsFee];
    const TRate10Rec r =
        GetRate10_01012000(Regim, GoodKod, IsKomplectDevice, IsLekarstva12, cotton, currency, GtdDate);
    p.Rate = p.ProcRate = r.Rate;
    p.EkoRate = r.EkoRate;
    p.EkoEI = r.EkoEI;
    p.KindRate = r.KindRate;
    p.EkoVal = r.EkoVal;
    p.CalcType = r.CalcType;
    // The cotton and currency flags passed here must be the ones given to the rate lookup, so that
    // the rate and the base type belong together.
    const TBase10Rec b = GetBase10_01012000(G45, G23, CurrCount, Netto, IsKomplectDevice, cotton, currency);
    p.PayBase = p.ProcBase = b.PayBase;
    p.EkoBase = b.EkoBase;
    // The last argument turns base type 3 off, so such a base would give 0 under these rules.
    charge(sumByBaseType(p, b.TypeBase, KursDollUSA, KursEvro, false));

    // An individual's goods within the duty-free norm: the value and the norm are both taken in sum.
    const double valueInSum = ptNumbFun::RoundTo2_(G12 * G23 / CurrCount);
    const bool smallForEntity = CheckMinG12ForUridLica(G12, MinZp, G23, CurrCount, IsNeedMinZp);
    // Legal entities and individuals importing commercially share the small-consignment test,
    // which IsNeedMinZp switches off. A private individual is measured by the duty-free norm
    // instead: with a norm of 1,000 dollars at 12,000 sum, a value up to and including 12,000,000
    // sum is waived. A match in any one of the lists is enough by itself.
    if (CheckFreeProc10(G37c) || CheckFreePref10(G36a) || (smallForEntity && !FizFace) ||
        (smallForEntity && FizFace && IsKomercial) ||
        (CheckMinG12ForFizLica(valueInSum, KursDollUSA, NBPV) && FizFace && !IsKomercial) ||
        CheckFreeRegim10(Regim))
        waive();

    // This comes after the waivers because waive would otherwise mark the relief line and its
    // total again. The prefix test covers every regime beginning with ТР, while the others must
    // match in full.
    if (Regim.left(2) == QStringLiteral("ТР") || Regim == QStringLiteral("ИМ70") ||
        Regim == QStringLiteral("ИМ75") || Regim == QStringLiteral("ЭК75")) {
        clearLine(); // no fee at all, not even a waived one
        clearTotals();
    }
    return CustVars::GoodPay[PaySlots::CustomsFee].Summa;
}

// Handles medicines, exported cotton and imported currency only. For other goods, or where a
// condition below excludes the regime or date, it returns 0 with the line emptied and the totals
// as they were. The line is emptied even then, so a general fee computed earlier in the same slot
// would be lost.
double Account10_01012021_Lekarstva_Hlopok(const QString& Regim, const QString& GoodKod, bool FizFace,
                                           bool IsKomercial, bool IsKomplectDevice, bool IsLekarstva12,
                                           double MinZp, double NBPV, const QString& G37c,
                                           const QString& G36a, double G45, double G12USA, double G23,
                                           double CurrCount, double KursDollUSA, double KursEvro,
                                           double Netto, bool IsNeedMinZp, bool CalcHlopok,
                                           const QString& GtdDate, TDateTime DateOfCalc, int Listov) {
    Q_UNUSED(FizFace);
    Q_UNUSED(IsKomercial);
    Q_UNUSED(IsKomplectDevice);
    Q_UNUSED(MinZp);
    Q_UNUSED(NBPV);
    Q_UNUSED(G37c);
    Q_UNUSED(IsNeedMinZp);
    Q_UNUSED(GtdDate);
    clearLine();
    CurrCount = prepare(CurrCount);
    const bool cotton = isCottonExport(CalcHlopok, GoodKod, Regim);
    const bool currency = SotFun::CheckIsVvozValuta(GoodKod, Regim);
    if (!cotton && !IsLekarstva12 && !currency)
        return CustVars::GoodPay[PaySlots::CustomsFee].Summa;
    // One failing condition ends the computation, even if the goods also count as another of the
    // three kinds. Cotton is charged under ЭК10 only. Medicines under a regime accepted by
    // IsAllIM40 are still charged on 31.12.2024 and no longer on 01.01.2025.
    if ((cotton && Regim != QStringLiteral("ЭК10")) || (IsLekarstva12 && !CustFun::IsAllIM40(Regim)) ||
        (IsLekarstva12 && DateOfCalc >= day(2025, 1, 1)) || (currency && !CustFun::IsAllIM40(Regim)) ||
        isSheetRegim(Regim) || Regim == QStringLiteral("ТР80"))
        return CustVars::GoodPay[PaySlots::CustomsFee].Summa;
    openLine(QString());
    TPay& p = CustVars::GoodPay[PaySlots::CustomsFee];
    // The rate is read from the shared record CustVars::Rate10Rec, so this call must directly
    // precede takeRate2021.
    GetRate10_01012021(Regim, GoodKod, G12USA, currency, Listov, IsLekarstva12, cotton, DateOfCalc, false);
    takeRate2021(p, CustVars::Rate10Rec, false);
    GetBase10_01012021_Lekarstva_Hlopok(IsLekarstva12, cotton, G45, G23, Netto, CurrCount);
    // A reference to the shared record, not a copy: another base lookup before the sum is computed
    // would change the values used below.
    const TBase10Rec& b = CustVars::Base10Rec;
    // A percentage fee fills the value bases, any other type the quantity base. PayBase repeats
    // the quantity so that the line shows what the rate was applied to.
    if (b.TypeBase == 0) {
        p.PayBase = p.ProcBase = b.PayBase;
        p.EkoBase = 0;
    } else {
        p.PayBase = b.EkoBase;
        p.ProcBase = 0;
        p.EkoBase = b.EkoBase;
    }
    charge(sumByBaseType(p, b.TypeBase, KursDollUSA, KursEvro, true));
    // Only the preference letter waives the fee here; procedure features and small consignments
    // are not tested.
    if (CheckFreePref10(G36a))
        waive();
    return CustVars::GoodPay[PaySlots::CustomsFee].Summa;
}

// The guard stands before the first clearing. For cotton under ЭК10, medicines under the regimes
// of IsAllIM40 and the sheet regimes, the line another computation wrote is therefore left intact.
// The returned 0 then means that this computation does not apply, not that the slot is empty.
double Account10_01012021(const QString& Regim, const QString& GoodKod, bool FizFace, bool IsKomercial,
                          bool IsKomplectDevice, bool IsLekarstva12, double MinZp, double NBPV,
                          const QString& G37b, const QString& G37c, const QString& G36a, double G45,
                          double G12Base, double G12USA, double G23, double CurrCount, double KursDollUSA,
                          double KursEvro, double Netto, bool IsNeedMinZp, bool CalcHlopok,
                          const QString& GtdDate, TDateTime DateOfCalc, int Listov, bool pCalcEX11_51AsEx10) {
    Q_UNUSED(FizFace);
    Q_UNUSED(IsKomercial);
    Q_UNUSED(IsKomplectDevice);
    Q_UNUSED(NBPV);
    Q_UNUSED(G37b);
    Q_UNUSED(G37c);
    Q_UNUSED(G45);
    Q_UNUSED(IsNeedMinZp);
    Q_UNUSED(GtdDate);
    const bool cotton = isCottonExport(CalcHlopok, GoodKod, Regim);
    if (DateOfCalc < day(2021, 1, 1) || (cotton && Regim == QStringLiteral("ЭК10")) ||
        (IsLekarstva12 && CustFun::IsAllIM40(Regim)) || isSheetRegim(Regim) ||
        Regim == QStringLiteral("ТР80"))
        return 0;
    clearLine();
    // charge rewrites only AllPay, so without this step a waiver from an earlier computation would
    // remain in AllLPay.
    clearTotals();
    CurrCount = prepare(CurrCount);
    openLine(QString());
    const bool currency = SotFun::CheckIsVvozValuta(GoodKod, Regim);
    TPay& p = CustVars::GoodPay[PaySlots::CustomsFee];
    GetRate10_01012021(Regim, GoodKod, G12USA, currency, Listov, IsLekarstva12, cotton, DateOfCalc,
                       pCalcEX11_51AsEx10);
    takeRate2021(p, CustVars::Rate10Rec, true);
    GetBase10_01012021(MinZp, IsLekarstva12, cotton, G12USA, G23, Netto, CurrCount);
    const TBase10Rec& b = CustVars::Base10Rec;
    if (b.TypeBase == 0) {
        p.PayBase = p.ProcBase = b.PayBase;
        p.EkoBase = 0;
    } else {
        p.PayBase = b.EkoBase;
        // Shown for information: sumByBaseType does not read ProcBase, so this value has no effect
        // on the fee.
        p.ProcBase = ptNumbFun::RoundTo2_(G12Base);
        p.EkoBase = b.EkoBase;
    }
    charge(sumByBaseType(p, b.TypeBase, KursDollUSA, KursEvro, true));
    if (CheckFreePref10(G36a))
        waive();
    return CustVars::GoodPay[PaySlots::CustomsFee].Summa;
}

// Charges the first sheet or the declaration into CustomsFeeOfSheets and further sheets into
// CustomsFee. Only the first amount is returned; the second has to be read from its slot. After a
// waiver the result is 0, because first refers to the emptied line.
double Account10_IM51EX51IM61EX61_01012021(double G42, double G45, double G23, int CurrCount,
                                           TDateTime GtdDate, const QString& Regim, const QString& G36a,
                                           int ListCount, double BRV) {
    if (GtdDate < day(2021, 1, 1))
        return 0;
    // The slots are emptied before the regime is tested, so from 2021 a call with another regime
    // also wipes a clearance fee already held in CustomsFee. Before 2021 nothing is touched.
    for (PaySlots::TSlot slot : {PaySlots::CustomsFeeOfSheets, PaySlots::CustomsFee}) {
        clearPay(CustVars::GoodPay[slot], QStringLiteral("11"));
        clearPay(CustVars::GoodLPay[slot], QStringLiteral("11"));
        for (TPay* p : {&CustVars::AllPay[slot], &CustVars::AllLPay[slot]}) {
            p->PayNo = QStringLiteral("11");
            p->IsPay = p->IsPayNeed = false;
            p->Summa = 0;
        }
    }
    if (!isSheetRegim(Regim))
        return 0;
    const double count = CurrCount <= 0 ? 1 : CurrCount;
    const double value = GtdDate < day(2022, 7, 13) ? G42 : G45;
    // The value goes only into ProcBase for display; the fee itself depends on BRV and the number
    // of sheets.
    const double V = ptNumbFun::RoundTo2_(value * G23 / count);
    const auto sheetLine = [&](TPay& p, double rate, double base, double eko, const QString& unit) {
        p.IsPay = p.IsPayNeed = true;
        p.Rate = rate;
        p.ProcRate = 0;
        p.EkoRate = rate;
        p.PayBase = base;
        p.ProcBase = V;
        p.EkoBase = eko;
        p.EkoEI = unit;
        p.EkoVal = QStringLiteral("860");
        p.KindRate = QStringLiteral("БРВ");
        p.CalcType = 2;
    };
    TPay& first = CustVars::GoodPay[PaySlots::CustomsFeeOfSheets];
    TPay& further = CustVars::GoodPay[PaySlots::CustomsFee];
    const TDateTime perDeclaration = StrToDate(CustConst::Pkm55_31012025_DateStavkiTS_01052025);
    // With BRV 300,000 and ListCount 3 the first sheet costs 150,000 and the further ones 3 *
    // 75,000 = 225,000. ListCount is multiplied as it stands, without taking off the first sheet.
    // From the later date a single 75,000 is charged whatever the count, and CustomsFee stays
    // empty.
    if (GtdDate < perDeclaration) {
        sheetLine(first, 0.5, BRV, 1, QStringLiteral("лист"));
        first.Summa = RoundTo23ByMuNo(0.5 * BRV);
        if (ListCount > 0) {
            sheetLine(further, 0.25, ListCount, ListCount, QStringLiteral("лист"));
            further.Summa = RoundTo23ByMuNo(ListCount * BRV * 0.25);
        }
    } else {
        sheetLine(first, 0.25, BRV, 1, QStringLiteral("ГТД"));
        first.Summa = RoundTo23ByMuNo(0.25 * BRV);
    }
    if (CheckFreePref10(G36a)) {
        for (PaySlots::TSlot slot : {PaySlots::CustomsFeeOfSheets, PaySlots::CustomsFee}) {
            TPay& p = CustVars::GoodPay[slot];
            TPay& l = CustVars::GoodLPay[slot];
            copyToRelief(p, l);
            // IsPay is copied rather than set, so an unused line for further sheets does not
            // appear as waived. It must be read before clearPay resets it.
            l.IsPay = p.IsPay;
            clearPay(p, QStringLiteral("11"));
        }
    }
    // The totals are taken after the waiver, so one loop serves both cases: whichever of the two
    // lines was emptied yields a total of 0.
    for (PaySlots::TSlot slot : {PaySlots::CustomsFeeOfSheets, PaySlots::CustomsFee}) {
        CustVars::AllPay[slot].IsPay = CustVars::AllPay[slot].IsPayNeed = CustVars::GoodPay[slot].IsPay;
        CustVars::AllPay[slot].Summa = CustVars::GoodPay[slot].Summa;
        CustVars::AllLPay[slot].IsPay = CustVars::AllLPay[slot].IsPayNeed = CustVars::GoodLPay[slot].IsPay;
        CustVars::AllLPay[slot].Summa = CustVars::GoodLPay[slot].Summa;
    }
    return first.Summa;
}

// Takes the sum computed by the old rules and returns it within the limits. The payment tables
// keep the sum from before the limits, so the caller has to use the result.
double SetPay10ByPkm204MinMax(double KursUSA, double MinZp, double SumPay10, const QString& Regim,
                              TDateTime GtdDate, bool CalcBy005, bool IsLekarstva12, int& CalcType10,
                              std::span<const TRate10DateRec> table) {
    CalcType10 = 0;
    if (GtdDate >= day(2021, 1, 1) || IsLekarstva12)
        return SumPay10;
    // A fee that is not charged (waived, or a regime without fee) is not raised to a minimum.
    if (SumPay10 <= 0)
        return SumPay10;
    // Complete equipment has one lower bound, the base amount, and the table is not consulted.
    if (CalcBy005)
        return SumPay10 > MinZp ? SumPay10 : MinZp;
    double result = SumPay10;
    const QString regim = Trim(Regim);
    // The first pass takes rows of exactly this regime, the second the rows without a regime as a
    // default. The second runs only if the first found no row valid on the date.
    for (int pass = 0; pass < 2; ++pass) {
        bool matched = false;
        for (const TRate10DateRec& r : table) {
            TDateTime s = 0;
            TDateTime e = 0;
            // Dates are parsed before the regime is compared, so an unreadable date in a row of
            // another regime also stops the search, and the result reached so far is returned.
            if (!TryStrToDate(r.SDate, s) || !TryStrToDate(r.EDate, e)) {
                platform::ui::showMessage(
                    QStringLiteral("Ошибка преобразования даты в SetPay10ByPkm204MinMax()!"));
                return result;
            }
            const QString rowRegim = Trim(r.Regim);
            // Both end dates belong to the period.
            if (GtdDate < s || GtdDate > e || (pass == 0 ? rowRegim != regim : !rowRegim.isEmpty()))
                continue;
            matched = true;
            if (r.CalcType == 0) {
                // A minimum in base amounts leaves CalcType10 at 0, even when it raises the fee.
                const double minimum = MinZp * r.KMinZp;
                if (SumPay10 < minimum)
                    result = minimum;
            } else if (r.CalcType == 1) {
                // With limits of 25 and 3,000 dollars at 10,000 sum, a fee of 100,000 becomes
                // 250,000 and one of 40,000,000 becomes 30,000,000. Each row is compared with the
                // original SumPay10, so if several rows match, the last one that applies decides.
                const double minimum = r.USDMin * KursUSA;
                const double maximum = r.USDMax * KursUSA;
                if (SumPay10 < minimum) {
                    result = minimum;
                    CalcType10 = 1;
                } else if (SumPay10 > maximum) {
                    result = maximum;
                    CalcType10 = 2;
                }
            }
        }
        if (matched)
            break;
    }
    return result;
}

double SetPay10ByPkm204MinMax(double KursUSA, double MinZp, double SumPay10, const QString& Regim,
                              TDateTime GtdDate, bool CalcBy005, bool IsLekarstva12, int& CalcType10) {
    return SetPay10ByPkm204MinMax(KursUSA, MinZp, SumPay10, Regim, GtdDate, CalcBy005, IsLekarstva12,
                                  CalcType10, TariffTables::ArrRate10Date());
}

// The empty text is refused before the list is asked, so a missing procedure feature never waives
// the fee. The two checks below do the same.
bool CheckFreeProc10(const QString& s) {
    return !s.isEmpty() && CustConst::FreeProc10.contains(s);
}
bool CheckFreePref10(const QString& s) {
    return !s.isEmpty() && CustConst::FreePref10.contains(s);
}
bool CheckFreeRegim10(const QString& Regim) {
    return !Regim.isEmpty() && CustConst::FreeRegim10.contains(Regim);
}

bool CheckMinG12ForUridLica(double G12, double MinZp, double, double, bool IsNeedMinZp) {
    return G12 <= 10 * MinZp && !IsNeedMinZp;
}

// G13 receives the sum per dollar, which turns the norm NBPV from dollars into sum.
bool CheckMinG12ForFizLica(double G12, double G13, double NBPV) {
    return G12 <= NBPV * G13;
}

} // namespace CalcPay
