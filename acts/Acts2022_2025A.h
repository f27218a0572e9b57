#pragma once
// Members of the acts of 2022 to 2025 (catalogue A) that other subsystems call directly: the
// checks and builders of the conformity and registration lists that the certificate requirement
// asks, and the orchard-machinery list gated on the country of dispatch.

#include "acts/ActEntryPoints.h"
#include "acts/ActTypes.h"

namespace SotFun {

// The orchard-machinery list of the decree of 30.09.2024: False at once, out-values untouched,
// when the goods are sent from a neighbouring country; otherwise the list with its fallback.
bool CheckArrUp151_30092024_Pr3(TDateTime CDate, const QString& GoodKod, const QString& CountryFrom,
                                QString& SubstCode, QString& SubstTnved, QString& Prim, QString& StartDate,
                                QString& EndDate);
QString StrForChecArrUp151_30092024_Pr3(const QString& GoodKod, const QString& CountryFrom,
                                        CustType::TTypeGoodInfoString TypeRetInfo);

// The lists of the certificate requirement have entry points generated from the member descriptors
// (acts/ActEntryPoints.h).

} // namespace SotFun
