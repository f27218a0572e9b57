#pragma once
// The rate getters of the payment calculators and the goods card: import duty, export duty and
// excise of a goods code on a date, the reduced duties of two decrees, and the import-duty
// multiplier by the countries of the deal. A getter leaves the chosen rate in CustVars::GoodRec and
// its output arguments, and every row that matched in its match list (CustVars::ArrCalcRate20,
// ArrCalcRate25, ArrCalcRate27). A rate the user fixed for a code comes before any table row.
//
// Where several rows match and the caller asks (rksAsking), the rate-choice dialog is opened
// through TariffDialogs; the answer is recorded in CustVars::SelRateRec, and a rate fixed there is
// appended to CustVars::ArrUserSelRateRec.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"
#include "tariff/dialogs/TariffDialogs.h"

#include <QString>

namespace CalcPay {

// Import duty (payment 20). True when a fixed rate or at least one row was found. CarYear is the
// vehicle's year of manufacture (the used-car rule of 2010 to 2017); IsNeedZeroRateZapros is not
// read.
bool GetRate20(const QString& GoodCode, const QString& DateOfmGTD, const QString& CarYear,
               CustType::TRateKindSelect KindRateSelect, int DefineNo, bool IsNeedZeroRateZapros,
               const QString& GoodNo, double& Rate20, double& LRate20, bool& Ztl20, double& EKORate20,
               QString& EKOEdIzm, int& KindRate20, bool& IsZeroRate20);

// Multiplies the import-duty rates of GoodRec and of every match by Kmul; an empty match list is
// reported. pOrCountry is not read. True when the match list was scaled.
bool GetRate20xKMul_ForKordoTEdit(int Kmul, const QString& pOrCountry);

// The import-duty multiplier: 0 (no duty), 1 or 2 (double rate) by the countries of origin, trade
// and dispatch on CDate. With NeedMessage the user is asked inside the window of the decree of
// 31.05.2022.
int GetKMul20(const QString& CountryOrCode, const QString& TradeCountryCode, const QString& SendCountryCode,
              const QString& GoodCode, TDateTime CDate, bool NeedMessage);

// Export duty (payment 25) on GTDDate: the first matching row. No fixed rate is consulted.
bool GetRate25(TDateTime GTDDate, const QString& G32, const QString& GoodCode,
               CustType::TRateKindSelect RateKindSelect, double& ProcRate25, double& EKORate25,
               QString& EKOEdIzm25, int& KindRate25);

// Excise (payment 27) before 2021. CountDEI is the engine volume in cm3; CarYear is not read.
bool GetRate27(const QString& GoodCode, const QString& GoodNo, double CountDEI, const QString& DateOfmGTD,
               const QString& CarYear, CustType::TRateKindSelect KindRateSelect, int DefineNo);
// Excise from 01.01.2021, for the import regimes 40 and 42 other than "ИМ70" and "ИМ74".
bool GetRate27_01012021(const QString& Regim, const QString& GoodCode, const QString& GoodNo, double CountDEI,
                        const QString& DateOfmGTD, const QString& CarYear,
                        CustType::TRateKindSelect KindRateSelect, int DefineNo);

// The reduced import duties of two decrees: the first row that holds the code on pDate. Without one
// the outputs are left as they were.
bool GetRate20_Pp393_12102022(const QString& GoodKod, TDateTime pDate, double& ProcRate393,
                              double& EcoRate393, QString& EcoEI393, int& EcoKindRate393);
bool GetRate20_ProtokolMKRVTO_03012025(const QString& GoodKod, TDateTime pDate, double& ProcRate,
                                       double& EcoRate, QString& EcoEI, int& EcoKindRate);

// The free-trade mark of the country on CDate (the first country row of the code valid then).
bool IsFreeTrade(const QString& CountryKod, TDateTime CDate);
// All three countries are free-trade partners on CalcDate.
bool ChecFreeZonaGoods(const QString& TradeCountry, const QString& CountryOr, const QString& SendCountry,
                       TDateTime CalcDate);

// The rate-choice request of the current match list of WhatRate ("20" or "27"), as the getters
// fill it; and the recording of an answer: NoElem (kept inside the list), a refusal to charge, and
// a rate fixed for the code.
TariffDialogs::RateChoiceRequest MakeRateChoiceRequest(const QString& WhatRate, const QString& Kod,
                                                       const QString& G32);
void ApplyRateChoice(const TariffDialogs::RateChoiceAnswer& answer);

} // namespace CalcPay
