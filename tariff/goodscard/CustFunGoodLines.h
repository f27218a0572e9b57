#pragma once
// The one-line payment texts of the goods card and the longer texts behind them: customs fees,
// import and export duty, excise, VAT, the levy on goods of individuals and the import and export
// levies. Every routine works on CustVars::DateOfCalc unless it takes a date; the rate lines leave
// the match lists and CustVars::GoodRec as the rate getters fill them.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

namespace CustFun {

// Customs fees: the rate of the fee getter ("0,2 %" or "50 EURO за партия"), and the memo with the
// rates of the fee-date table for the regime on GtdDate (lines split by "<BR>" with IsHtml, else
// by CR LF).
QString GetRate10InfoString(const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                            bool IsUp5707_10042019, bool IsHlopokForExport, bool IsVvozValuta,
                            const QString& GtdDate);
QString GetRate10InfoMemo(const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                          bool IsUp5707_10042019, bool IsHlopokForExport, bool IsVvozValuta,
                          const QString& GtdDate, bool IsHtml);

// VAT is due on import ("ИМ") only.
bool CheckIsNeedNDS(const QString& GoodKod, const QString& G1Name);
QString ShowPay29Info(const QString& GoodKod, const QString& G1Name);
// Always "Без сборов".
QString ShowPaySborFfInfo(const QString& GoodKod, const QString& G1Name);

// Import levies: payment 76 and the Ukrainian levy before 01.08.2020, the recycling fee of vehicles
// from then on. Refills CustVars::ArrSborNaImportRec, SborNaImportStrForEdit and
// SborNaImportStrForMemo.
QString ShowPaySborImportInfo(const QString& TradeCountryKod, const QString& OrCountryKod,
                              const QString& GoodKod, CustType::TRegimType RegimType, TDateTime CalcDate);
// Each appends its entry to CustVars::ArrSborNaImportRec when its levy applies.
QString GetStr76PayInfo(const QString& TradeCountryKod, const QString& OrCountryKod, const QString& GoodKod,
                        CustType::TRegimType RegimType);
QString GetStrUkrainaSborInfo(CustType::TRegimType RegimType, const QString& G34, const QString& G33,
                              TDateTime CalcDate);

// Export levy: the acts of the act-information list that impose it. Sets SborNaExportStrForEdit
// and SborNaExportStrForMemo.
QString GetSborExportInfoString(CustType::TTypeGoodInfoString Kuda);

} // namespace CustFun
