#pragma once
// Members of the acts of 2025 (catalogue B) that other subsystems call directly, and the checks of
// the same group that serve other checks: the appendices of the decree of 18.04.2025 without their
// cache, the combined check over them, and the licensing list of the decree of 10.10.1997.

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

// Lists of the certificate and licence requirements.
bool CheckArrPKM493_04082025_Pril2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                   QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPKM480_31072025_Pril1(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                   QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPKM480_31072025_Pril3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                   QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPKM480_31072025_Pril4(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                   QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPkm80_21022022_Pril30(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                   QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrPkm517_15082025_Pril1(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                   QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                                   QString& Flag);
QString StrForCheckArrPKM493_04082025_Pril2(const QString& GoodKod,
                                            CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPKM480_31072025_Pril1(const QString& GoodKod,
                                            CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPKM480_31072025_Pril3(const QString& GoodKod,
                                            CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPKM480_31072025_Pril4(const QString& GoodKod,
                                            CustType::TTypeGoodInfoString TypeRetInfo);
QString StrForCheckArrPkm517_15082025_Pril1(const QString& GoodKod,
                                            CustType::TTypeGoodInfoString TypeRetInfo);

} // namespace SotFun
