#include "acts/Acts2022_2025A.h"

#include "acts/ActCheckCall.h"

namespace SotFun {

bool CheckArrPkm502_14082024_Pr1P(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                  QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm502_14082024_Pr1P"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPkm2_06012025Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                              QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm2_06012025Prl"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPkm886_26122024Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm886_26122024Prl"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPkm10_11012025Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                               QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm10_11012025Prl"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPKM109_24022025(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                             QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPKM109_24022025"), CDate, GoodKod, SubstCode, SubstTnved,
                             Prim, StartDate, EndDate);
}

bool CheckArrPKM916_31122024_Pril3_1(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPKM916_31122024_Pril3_1"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPKM916_31122024_Pril3_2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPKM916_31122024_Pril3_2"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPKM916_31122024_Pril3_3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPKM916_31122024_Pril3_3"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPkm887_261224Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                              QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                              QString& Flag) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm887_261224Prl"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate, &Flag);
}

QString StrForChecArrPkm502_14082024_Pr1P(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForChecArrPkm502_14082024_Pr1P"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm2_06012025Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm2_06012025Prl"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm887_261224Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm887_261224Prl"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm886_26122024Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm886_26122024Prl"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm10_11012025Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm10_11012025Prl"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPKM109_24022025(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPKM109_24022025"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPKM916_31122024_Pril3_1(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPKM916_31122024_Pril3_1"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPKM916_31122024_Pril3_2(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPKM916_31122024_Pril3_2"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPKM916_31122024_Pril3_3(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPKM916_31122024_Pril3_3"), GoodKod, TypeRetInfo);
}
} // namespace SotFun
