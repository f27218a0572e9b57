#pragma once
// Members of the acts of 2025 (catalogue B) that other subsystems call directly, and the checks of
// the same group that serve other checks: the appendices of the decree of 18.04.2025 without their
// cache, the combined check over them, and the licensing list of the decree of 10.10.1997.

#include "acts/ActEntryPoints.h"
#include "acts/ActTypes.h"

namespace SotFun {

// Appendices 2, 3 and 4 of the decree of 18.04.2025: the fallback matcher over the appendix's
// table, with no cache.
bool CheckArrUP67_18042025_Pril2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                 QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrUP67_18042025_Pril3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                 QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrUP67_18042025_Pril4(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                 QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
// Appendix 2, then 3, then 4, then the phytosanitary list; the first list that holds the code
// decides, and the out-values are that list's.
bool CheckArrUP67_18042025(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                           QString& Prim, QString& StartDate, QString& EndDate);

// The first row of the licensing list whose range holds the code; row dates and earlier-edition
// codes are not looked at.
bool CheckArrUP1871_10101997_Pr1(const QString& GoodKod);

// The lists of the certificate and licence requirements have entry points generated from the
// member descriptors (acts/ActEntryPoints.h).

} // namespace SotFun
