/*
 * Keeps the payment line being calculated in variables of the namespace, clears the shared payment
 * and goods records in CustVars, and answers yes-or-no questions about regimes, preferences and
 * procedures. A line starts with ResetWorkLine, which names the payment and puts neutral values in
 * the variables; CopyWorkLine then carries the result into a TPay record. There is one set of
 * variables for all payments, so a line has to be copied out before the next reset wipes it. The
 * checks read only their arguments and the CustConst lists.
 */
#include "calculator/CalcPay.h"
#include "calculator/PrivateImport.h"

#include "foundation/CustConst.h"
#include "foundation/CustVars.h"
#include "foundation/ptNumbFun.h"

namespace CalcPay {

QString varPayNo;
bool varIsPayNeed = false;
bool varIsPay = false;
// Rests at 1, not 0; ResetWorkLine and both clearing functions of the pay records return to the
// same value.
double varKLgota = 1;
double varPayBase = 0;
double varProcBase = 0;
double varEkoBase = 0;
double varRate = 0;
double varProcRate = 0;
double varEkoRate = 0;
QString varEkoEI;
QString varEkoVal;
double varSumma = 0;
double varProcSumma = 0;
double varEKOSumma = 0;
QString varKindRate;
int varCalcType = 0;
double varRateM4Proc = 0;
double varRateM4Eko = 0;
double varRateM4Spec = 0;
int varCalcRate = 0;
// The varL values form a second set that CopyWorkLine does not carry over and ResetWorkLine does
// not touch, so they survive from one payment line to the next until something overwrites them.
bool varIsLPay = false;
bool varIsLPayNeed = false;
double varLPayBase = 0;
double varLProcBase = 0;
double varLRate = 0;
double varLProcRate = 0;
double varLSumma = 0;
double varLProcSumma = 0;

// Overwrites every field listed here, even with empty or zero values, but leaves PayNote of the
// target as it was. A new work variable needs a line both here and in ResetWorkLine, or it is lost
// or leaks into the next payment.
void CopyWorkLine(CustType::TPay& p) {
    p.PayNo = varPayNo;
    p.IsPay = varIsPay;
    p.IsPayNeed = varIsPayNeed;
    p.PayBase = varPayBase;
    p.ProcBase = varProcBase;
    p.EkoBase = varEkoBase;
    p.Rate = varRate;
    p.ProcRate = varProcRate;
    p.EkoRate = varEkoRate;
    p.EkoEI = varEkoEI;
    p.EkoVal = varEkoVal;
    p.Summa = varSumma;
    p.ProcSumma = varProcSumma;
    p.EkoSumma = varEKOSumma;
    p.KindRate = varKindRate;
    p.CalcType = varCalcType;
    p.RateM4Proc = varRateM4Proc;
    p.RateM4Eko = varRateM4Eko;
    p.RateM4Spec = varRateM4Spec;
    p.CalcRate = varCalcRate;
    p.KLgota = varKLgota;
}

// Resets the entries in place, so the number of entries stays the same.
void ClearAllPay() {
    for (CustType::TPay& p : CustVars::AllPay) {
        p.PayNo.clear();
        p.EkoEI.clear();
        p.EkoVal.clear();
        p.PayNote.clear();
        p.Rate = p.ProcRate = p.EkoRate = 0;
        p.PayBase = p.ProcBase = p.EkoBase = 0;
        p.Summa = 0;
        p.KLgota = 1.0;
        // A cleared record has the kind "%", while a work line fresh from ResetWorkLine has an
        // empty one; copying such a line replaces "%" with the empty text.
        p.KindRate = QStringLiteral("%");
        p.IsPay = p.IsPayNeed = false;
    }
}

void ClearGoodPay() {
    for (CustType::TPay& p : CustVars::GoodPay) {
        p.PayNo.clear();
        p.EkoEI.clear();
        p.PayNote.clear();
        p.Rate = p.ProcRate = p.EkoRate = 0;
        p.PayBase = p.ProcBase = p.EkoBase = 0;
        p.Summa = p.ProcSumma = p.EkoSumma = 0;
        p.RateM4Proc = p.RateM4Eko = p.RateM4Spec = 0;
        p.CalcRate = p.CalcType = 0;
        p.KLgota = 1.0;
        p.KindRate = QStringLiteral("%");
        p.IsPay = p.IsPayNeed = false;
    }
}

// Clears field by field instead of assigning a new record, because some fields have to outlive the
// call.
void ClearGoodRec() {
    CustType::TGoodRec& g = CustVars::GoodRec;
    g.GoodCode.clear();
    g.EKOEdIzm12.clear();
    g.EKOEdIzm20.clear();
    g.EKOEdIzm27.clear();
    g.EkoVal.clear();
    g.Rate = g.EKORate = 0;
    g.Rate12 = g.LRate12 = g.EKORate12 = g.EKOSumma12 = 0;
    g.Rate20 = g.LRate20 = g.EKORate20 = g.EKOSumma20 = 0;
    g.KindRate20 = g.Mul20 = 0;
    g.Rate27 = g.EKORate27 = g.EKOSumma27 = 0;
    g.KindRate27 = 0;
    g.Rate76 = 0;
    g.EKOFlag = g.IsEKO12 = g.IsZeroRate20 = g.Include27 = g.IsAddRate = false;
    g.IsPackForSale76 = g.IsSoftware76 = g.IsSmallCar76 = g.IsProd76 = false;
    // Ztl20, IsSelfNeedDevice, IsToMu1669, the export-duty fields, IsAuto and IsRichAuto stay.
}

// The payment number has no influence: every payment is rounded by the same RoundTo2_.
double RoundTo23ByMuNo(double n, CustType::TMuNo) {
    return ptNumbFun::RoundTo2_(n);
}

// Gives 1 for any arguments.
double GetKlgotaNDS(const QString&, double) {
    return 1.0;
}

namespace {

bool inList(const QStringList& list, const QString& s) {
    // An empty text never matches, even if the list holds an empty entry; otherwise the whole text
    // must be equal, case included.
    return !s.isEmpty() && list.contains(s, Qt::CaseSensitive);
}

// A regime of the list, or one that pays as "ЭК10" pays when "ЭК10" is of the list.
bool inRegimList(const QStringList& list, const QString& s) {
    // With "ЭК10" in the list, a regime from RegimPaidAsEk10 passes without being listed itself;
    // without "ЭК10" it passes only by its own entry.
    return inList(list, s) || (inList(CustConst::RegimPaidAsEk10, s) && inList(list, QStringLiteral("ЭК10")));
}

} // namespace

bool CheckFreeRegim20(const QString& s) {
    return inRegimList(CustConst::FreeRegim20, s);
}
bool CheckFreePref20(const QString& s) {
    return inList(CustConst::FreePref20, s);
}
bool CheckFreeProc20(const QString& s) {
    return inList(CustConst::FreeProc20, s);
}
bool CheckFreeRegim27(const QString& s) {
    return inRegimList(CustConst::FreeRegim27, s);
}
// Takes the plain list, so the "ЭК10" equivalence of the other regime checks does not apply here.
bool CheckMorazmRegim27(const QString& s) {
    return inList(CustConst::MorazmRegim27, s);
}
bool CheckFreePref27(const QString& s) {
    return inList(CustConst::FreePref27, s);
}
bool CheckFreeProc27(const QString& s) {
    return inList(CustConst::FreeProc27, s);
}
bool CheckFreeRegim29(const QString& s) {
    return inRegimList(CustConst::FreeRegim29, s);
}
bool CheckFreePref29(const QString& s) {
    return inList(CustConst::FreePref29, s);
}
bool CheckFreeProc29(const QString& s) {
    return inList(CustConst::FreeProc29, s);
}

// Looks at the first two characters only: "ЭК10" with a code starting "5201" gives true, "ИМ40"
// with the same code false. An empty regime or code gives false.
bool CheckHlopokForExport(const QString& GoodCode, const QString& Regim) {
    return Regim.left(2) == QStringLiteral("ЭК") && GoodCode.left(2) == QStringLiteral("52");
}

// The first day of 2020 already counts. Only the first four characters of G1 matter, so "ИМ40"
// passes with or without further characters, and a shorter text fails.
bool IsPrivateImport(TDateTime DateOfCalc, const QString& G1, bool FizFace, bool IsKomercial) {
    return DateOfCalc >= SysUtils::EncodeDate(2020, 1, 1) && G1.left(2) == QStringLiteral("ИМ") &&
           G1.mid(2, 2) == QStringLiteral("40") && FizFace && !IsKomercial;
}

void ResetWorkLine(const QString& payNo) {
    varPayNo = payNo;
    varIsPay = varIsPayNeed = false;
    varKLgota = 1;
    varPayBase = varProcBase = varEkoBase = 0;
    varRate = varProcRate = varEkoRate = 0;
    varEkoEI.clear();
    varEkoVal.clear();
    varSumma = varProcSumma = varEKOSumma = 0;
    varKindRate.clear();
    varCalcType = 0;
    varRateM4Proc = varRateM4Eko = varRateM4Spec = 0;
    varCalcRate = 0;
}

// Also clears the varL set, which ResetWorkLine leaves alone, so that no value carries over from
// one test to another.
void ResetWorkLineForTests() {
    ResetWorkLine(QString());
    varIsLPay = varIsLPayNeed = false;
    varLPayBase = varLProcBase = varLRate = varLProcRate = varLSumma = varLProcSumma = 0;
}

} // namespace CalcPay
