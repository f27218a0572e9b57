#include "acts/Acts2023.h"

#include "acts/ActCheckCall.h"

namespace SotFun {

bool CheckArrPp331_11102023(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                            QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPp331_11102023"), CDate, GoodKod, SubstCode, SubstTnved,
                             Prim, StartDate, EndDate);
}

} // namespace SotFun
