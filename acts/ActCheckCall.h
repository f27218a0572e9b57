#pragma once
// Typed entry points call a registered check by its spelled name and hand its out-values back in
// the form the callers of other subsystems use.

#include "acts/ActMemberNames.h"
#include "acts/ActRegistry.h"

namespace acts {

inline bool CheckByName(const QString& name, TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                        QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                        QString* Flag = nullptr) {
    CheckOut out;
    const bool result = CallCheck(name, CDate, GoodKod, out);
    SubstCode = out.SubstCode;
    SubstTnved = out.SubstTnved;
    Prim = out.Prim;
    StartDate = out.StartDate;
    EndDate = out.EndDate;
    if (Flag)
        *Flag = out.Flag;
    return result;
}

} // namespace acts
