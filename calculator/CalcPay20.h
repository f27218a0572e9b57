#pragma once
// Payment 20, the import duty, into the slot ImportDuty of GoodPay and GoodLPay, from the duty rates that
// GetRate20 has just put into CustVars::GoodRec: private imports of individuals, four privilege
// documents that replace the tariff rates, the multiplier by the countries of the deal, the
// duty-free norm, the waivers by regime, preference, procedure and free-trade zone, and the 5 %
// ceiling of the settings switch.

#include "foundation/SysUtils.h"

#include <QString>

namespace CalcPay {

// G45orG42: customs value in the contract currency; G23, CurrCount: sum per CurrCount units of it;
// G13: sum per dollar; NBPV: duty-free norm in dollars; G1: the regime; GoodCode: the code the duty
// is rated by; G37c: procedure feature; FizFace, IsKomercial: an individual imports, for commercial
// use; CountYE: quantity in the unit of the specific rate; AvtoCount: number of vehicles; G36b:
// preference letter. The multiplier (GoodRec.Mul20) is worked out once, after the regime test, and
// its question is asked at most once. The relief slot keeps only the waived excess of the ceiling.
double Account20(TDateTime DateOfCalc, double G45orG42, double G23, double CurrCount, double G13, double NBPV,
                 const QString& G1, const QString& TradeCountryCode, const QString& CountryOrCode,
                 const QString& SendCountryCode, const QString& GoodCode, const QString& G37c, bool FizFace,
                 bool IsKomercial, double CountYE, int AvtoCount, const QString& G36b);

// The decree routes: the rates of the ПП-393 table, or fixed decree rates (LgotaProcRate % and
// LgotaEkoRate dollars per unit) times the multiplier. Each returns the sum it charged.
double Account20_Pp393_12102022(double ProcRate393, double EcoRate393, const QString& EcoEI393, double G45,
                                double G23, double G13, double CurrCount, double CountYE);
double Account20_WhenTwoRate(double G45, double G23, double G13, double CurrCount, double CountYE,
                             double LgotaProcRate, double LgotaEkoRate);

} // namespace CalcPay
