#pragma once
// Shared checks of the engine that other members and subsystems ask: the lists of the decree of
// 18.04.2025 (phytosanitary list, cached appendix checks), the consumer-goods list and the
// payment-76 predicate.

#include "acts/ActTypes.h"

namespace SotFun {

// The fallback matcher over ArrTehReg.ArrUP67_18042025_Fito; keeps no state.
bool CheckArrUP67_18042025_Fito(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);

// Appendix checks with a one-entry cache in CustVars::UP67_18042025: the cached code asked again
// on the cached date gets the cached result at once, and the out-values stay untouched; any other
// code or date runs the matcher and takes the cache over.
bool OnceCheckArrUP67_18042025_Pril2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate);
bool OnceCheckArrUP67_18042025_Pril3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate);
bool OnceCheckArrUP67_18042025_Pril4(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate);

// The first consumer-goods row holding the code on the date (an unreadable row date counts as
// today): s := its note, pg := its food flag.
bool IsGoodInListPotrebTovarov(TDateTime CDate, const QString& GoodCode, QString& s, bool& pg);

// Payment 76 is due: the calculation date lies in its period, the regime is "ИМ", the goods are a
// non-food consumer good, the trading country is a neighbour and differs from the origin.
bool CheckIsNeedKordoPay76(TDateTime CDate, const QString& GoodCode, const QString& Regim,
                           const QString& CountryTradeKod, const QString& CountryOrKod);

} // namespace SotFun
