#pragma once
// The member of the acts of 2023 that the payment calculator asks.

#include "acts/ActTypes.h"

namespace SotFun {

// The leather list of the resolution of 11.10.2023, found only before 01.01.2025; the calculator's
// export-fee step reads only the result.
bool CheckArrPp331_11102023(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                            QString& Prim, QString& StartDate, QString& EndDate);

} // namespace SotFun
