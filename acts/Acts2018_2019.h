#pragma once
// Members of the acts of 2018 and 2019 that other subsystems call directly.

#include "acts/ActTypes.h"

namespace SotFun {

// The semi-finished leather list of the resolution of 03.05.2018 on CDate, earlier-edition codes
// included; the calculator's export-fee step reads only the result.
bool CheckArrPP3693_03052018_2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                               QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);

// The raw-material list of appendix 5 of the resolution of 23.05.2019 (building materials).
QString StrForCheckArrPP4335_23052019_Pr5(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
// The drinking-water list of appendix 4 of the regulation of the resolution of 10.10.2019.
QString StrForCheckArrPkm861_10102019_ReglPr4(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo);

} // namespace SotFun
