#pragma once
// Members of the acts of December 2017 to February 2018 that other subsystems call directly, and
// the two predicates the payment calculator asks.

#include "acts/ActEntryPoints.h"
#include "acts/ActTypes.h"

namespace SotFun {

// True at the first row of the decree's list that holds Kod itself on aDate; no chain, no notes.
bool Check_ArrUP5303_16012018_NoPayKode(const QString& Kod, TDateTime aDate);
// The same over the list of appendix 3 of the resolution of 17.01.2018.
bool Check_ArrPP3479_17012018_Pr3(const QString& Kod, TDateTime aDate);

// The quarantine list, except codes that the phytosanitary list of the decree of 18.04.2025 holds
// on the same date. The out-values keep what the quarantine list gave.
bool CheckArrPkm65_29012018(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                            QString& Prim, QString& StartDate, QString& EndDate);

} // namespace SotFun
