#pragma once
// Members of the acts of 2022 to 2025 (catalogue A) that other subsystems call directly: the
// checks and builders of the conformity and registration lists that the certificate requirement
// asks, and the orchard-machinery list gated on the country of dispatch.

#include "acts/ActTypes.h"

namespace SotFun {

// The orchard-machinery list of the decree of 30.09.2024: False at once, out-values untouched,
// when the goods are sent from a neighbouring country; otherwise the list with its fallback.
bool CheckArrUp151_30092024_Pr3(TDateTime CDate, const QString& GoodKod, const QString& CountryFrom,
                                QString& SubstCode, QString& SubstTnved, QString& Prim, QString& StartDate,
                                QString& EndDate);
QString StrForChecArrUp151_30092024_Pr3(const QString& GoodKod, const QString& CountryFrom,
                                        CustType::TTypeGoodInfoString TypeRetInfo);

// Lists of the certificate requirement.
bool CheckArrPkm502_14082024_Pr1P(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                  QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPkm2_06012025Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                              QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPkm886_26122024Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPkm10_11012025Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                               QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPKM109_24022025(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                             QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPKM916_31122024_Pril3_1(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate);
bool CheckArrPKM916_31122024_Pril3_2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate);
bool CheckArrPKM916_31122024_Pril3_3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate);
bool CheckArrPkm887_261224Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                              QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                              QString& Flag);
QString StrForChecArrPkm502_14082024_Pr1P(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPkm2_06012025Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPkm887_261224Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPkm886_26122024Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPkm10_11012025Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPKM109_24022025(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPKM916_31122024_Pril3_1(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPKM916_31122024_Pril3_2(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPKM916_31122024_Pril3_3(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo);

} // namespace SotFun
