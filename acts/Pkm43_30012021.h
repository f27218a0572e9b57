#pragma once
// The conformity-assessment lists of Cabinet resolution 43 of 30.01.2021: the four ecological
// lists of appendix 1 (А, Б, В, Г), the veterinary list of appendix 2, the sanitary list of
// appendix 3 and the conformity list of appendix 4. The certificate requirement of the goods card
// asks the checks and shows the builders' texts; every builder call that finds its list appends
// its record to CustVars::ArrTnvedCodeInfoRec.
//
// Appendices 2, 3 and 4 give way to the decree of 18.04.2025: a code that the decree's appendix of
// the same number holds on the date is no longer in the resolution's list.

#include "acts/ActEntryPoints.h"
#include "acts/ActTypes.h"

namespace SotFun {

// Flag list: Flag is the flag of the last applying row ("**" certification, "***" declaration).
bool CheckArrPkm43_30012021_Pr2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                                QString& Flag);
bool CheckArrPkm43_30012021_Pr3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPkm43_30012021_Pr4(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                                QString& Flag);

} // namespace SotFun
