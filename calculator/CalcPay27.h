#pragma once
// Payment 27, the import excise, into the slot ImportExcise of GoodPay and GoodLPay: before 2021 with its own
// rate lookup (the car rules first), from 2021 from the excise rates that IsNeedAkciz27 left in
// CustVars::GoodRec. Payment 28, the export excise of the national car maker, is a zero line in
// ExportExcise.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

namespace CalcPay {

// The goods bear excise: GetRate27 for the same arguments, with its effects on the goods record,
// the match list and the rate question.
bool IsNeedAkciz27(const QString& GoodCode, const QString& GoodNo, double CountDEI, const QString& DateOfmGTD,
                   const QString& CarYear, CustType::TRateKindSelect KindRateSelect, int DefineNo);

// Before 01.01.2021. Regim: the regime; G37c: procedure feature; G36c: preference letter; NBAV: the
// excise-free norm of individuals in sum; CountYE: quantity in the unit of the specific rate;
// CountDopEI: number of vehicles; G45, G23, CurrCount, G13: as for the duty; DateOfmGTD: the date as
// text. The relief slot ends reset.
double Account27(TDateTime DateOfCalc, const QString& Regim, const QString& G37c, const QString& GoodCode,
                 const QString& TradeCountryKod, const QString& CountryOrKod, const QString& G36c,
                 bool FizFace, bool IsKomercial, double NBAV, double CountYE, double CountDopEI, double G45,
                 double G23, double CurrCount, double G13, const QString& CarYear, const QString& DateOfmGTD);

// From 01.01.2021 for the import regimes 40 and 42 other than ИМ70 and ИМ74; the specific rate is
// in sum. RegimName and RegimNo: the regime's letters and digits, Regim both together.
double Account27_01012021(TDateTime DateOfCalc, const QString& Regim, const QString& RegimName,
                          const QString& RegimNo, const QString& G37c, const QString& G36c, bool FizFace,
                          bool IsKomercial, double CountYE, double G23, int CurrCount, double G45);

// Resets ExportExcise: every caller has the dealer flag off, so the export excise is never charged.
double Account28();

} // namespace CalcPay
