#pragma once
// The payment engine's shared parts: the working line that the line computations of payments 20,
// 27 and 29 fill before their calculator copies it into a slot, the clearers of the payment
// tables and of the goods rate record, the rounding and relief-factor helpers, and the waiver
// lists' predicates. Each calculator writes only its own slots of CustVars::GoodPay, GoodLPay,
// AllPay and AllLPay, named by PaySlots::TSlot.

#include "calculator/PaySlots.h"
#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

namespace CalcPay {

// The working line: one variable per field of a payment line. The line computations fill it and
// it keeps its values between calculators (the duty's 5 % ceiling reads varProcBase as the last
// computation left it).
extern QString varPayNo;
extern bool varIsPayNeed;
extern bool varIsPay;
extern double varKLgota;
extern double varPayBase;
extern double varProcBase;
extern double varEkoBase;
extern double varRate;
extern double varProcRate;
extern double varEkoRate;
extern QString varEkoEI;
extern QString varEkoVal;
extern double varSumma;
extern double varProcSumma;
extern double varEKOSumma;
extern QString varKindRate;
extern int varCalcType;
extern double varRateM4Proc;
extern double varRateM4Eko;
extern double varRateM4Spec;
extern int varCalcRate;
// The relief line, filled by the value added tax's line computation only.
extern bool varIsLPay;
extern bool varIsLPayNeed;
extern double varLPayBase;
extern double varLProcBase;
extern double varLRate;
extern double varLProcRate;
extern double varLSumma;
extern double varLProcSumma;

// A new working line of the payment: not charged, every rate, base and sum 0, texts empty, KLgota 1.
void ResetWorkLine(const QString& payNo);
// The working line into a payment line: every field the line computations fill.
void CopyWorkLine(CustType::TPay& p);

// Clearers of the declaration totals, the item's payments and the goods rate record; each resets
// only the fields its payment tables are read by (the others keep their values).
void ClearAllPay();
void ClearGoodPay();
void ClearGoodRec();

// n rounded to two decimals, whatever the rule variant.
double RoundTo23ByMuNo(double n, CustType::TMuNo MuNo = CustType::MU2773);
// The relief factor of the value added tax: always 1.
double GetKlgotaNDS(const QString& G36d, double k);

// Whole-text matches against the waiver lists of CustConst (exact letter case; an empty text
// matches nothing). A regime of CustConst::RegimPaidAsEk10 is waived where "ЭК10" is.
bool CheckFreeRegim20(const QString& s);
bool CheckFreePref20(const QString& s);
bool CheckFreeProc20(const QString& s);
bool CheckFreeRegim27(const QString& s);
bool CheckMorazmRegim27(const QString& s);
bool CheckFreePref27(const QString& s);
bool CheckFreeProc27(const QString& s);
bool CheckFreeRegim29(const QString& s);
bool CheckFreePref29(const QString& s);
bool CheckFreeProc29(const QString& s);

// Exported cotton: a regime beginning "ЭК" and a code beginning "52".
bool CheckHlopokForExport(const QString& GoodCode, const QString& Regim);

// Puts the working line back to its start (tests).
void ResetWorkLineForTests();

} // namespace CalcPay
