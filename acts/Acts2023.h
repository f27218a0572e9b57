#pragma once
// The member of the acts of 2023 that the payment calculator asks, and the builders of this group
// that the aggregator of the later acts runs around its own lists.

#include "acts/ActTypes.h"

namespace SotFun {

// The leather list of the resolution of 11.10.2023, found only before 01.01.2025; the calculator's
// export-fee step reads only the result.
bool CheckArrPp331_11102023(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                            QString& Prim, QString& StartDate, QString& EndDate);

QString StrForChecArrUp217_28122023(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForChecArrProtUzbTadj_09032018_Pr1(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPkm818_27092019_Pr1(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);

} // namespace SotFun
