#pragma once
// Payment 29, the value added tax, into the slot ValueAddedTax of GoodPay and GoodLPay, with the
// marks on that slot of the declaration totals. Its base is the customs value in sum less the duty-free norm,
// plus the duty and the excise that ImportDuty and ImportExcise hold, so it runs after them.

#include "foundation/SysUtils.h"

#include <QString>

namespace CalcPay {

// G1: the regime; G37c: procedure feature; G36d: preference letter; G45, G23, CurrCount: customs
// value in the contract currency and its rate (sum per CurrCount units); G13: sum per dollar;
// FizFace, IsKomercial: an individual imports, for commercial use; NBPV: duty-free norm in dollars.
// The rate is the VAT rate of DateOfCalc (CustFun::GetStavkaNDS). The relief slot ends reset.
double Account29(TDateTime DateOfCalc, const QString& G1, const QString& G37c, const QString& G36d,
                 double G45, double G23, double G13, double CurrCount, bool FizFace, bool IsKomercial,
                 double NBPV);

} // namespace CalcPay
