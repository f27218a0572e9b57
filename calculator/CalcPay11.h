#pragma once
// Payment 11, the fee of a transit declaration (regime letters "ТР"), into the slots TransitFee and
// TransitFeeOfSheets: a fixed
// amount in euro before 2021, then shares of the base calculation amount. Waived when the trading
// country and the country of destination are both free-trade partners on the date.

#include "foundation/SysUtils.h"

#include <QString>

namespace CalcPay {

// Regim: the regime's two letters; ListCount: further sheets; EuroRate: sum per euro; MinZp: the
// base amount in sum. The result is the sum of TransitFee; the sums are not rounded.
double Account11(double EuroRate, const QString& Regim, int ListCount, const QString& TradeCountry,
                 const QString& ToCountry, double MinZp, TDateTime CalcDate);

} // namespace CalcPay
