#include "acts/Acts2023.h"

#include "acts/ActCheckCall.h"
#include "acts/ActRegistry.h"

namespace SotFun {

bool CheckArrPp331_11102023(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                            QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPp331_11102023"), CDate, GoodKod, SubstCode, SubstTnved,
                             Prim, StartDate, EndDate);
}

QString StrForChecArrUp217_28122023(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForChecArrUp217_28122023"), GoodKod, TypeRetInfo);
}

QString StrForChecArrProtUzbTadj_09032018_Pr1(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForChecArrProtUzbTadj_09032018_Pr1"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm818_27092019_Pr1(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm818_27092019_Pr1"), GoodKod, TypeRetInfo);
}

} // namespace SotFun
