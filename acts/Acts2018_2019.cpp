#include "acts/Acts2018_2019.h"

#include "acts/ActCheckCall.h"

namespace SotFun {

bool CheckArrPP3693_03052018_2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                               QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPP3693_03052018_2"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

QString StrForCheckArrPP4335_23052019_Pr5(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPP4335_23052019_Pr5"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm861_10102019_ReglPr4(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm861_10102019_ReglPr4"), GoodKod, TypeRetInfo);
}

} // namespace SotFun
