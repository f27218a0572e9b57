#pragma once
// The vehicle recycling fee (payment 79): the rows of a goods code, optionally narrowed by date
// and by the vehicle's age, into CustVars::ArrAvtoUtilSbor; their texts and HTML page; the tyre
// codes of the fee.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

#include <span>

namespace CustFun {

// Refills CustVars::ArrAvtoUtilSbor and returns its length. A narrowing step that leaves nothing
// falls back to the wider list before it (age, then date, then code).
int SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor(const QString& Kod, const QString& SubstKod,
                                                       TDateTime DateOfCalc, const QString& GodVipuska,
                                                       bool NeedDateOfCalc, bool NeedGodVipuska);
int SelectMatchCodeFromArrPkm347_02062020_AvtoUtilSbor(const QString& Kod, const QString& SubstKod,
                                                       TDateTime DateOfCalc, const QString& GodVipuska,
                                                       bool NeedDateOfCalc, bool NeedGodVipuska,
                                                       std::span<const CustType::TAvtoUtilSborRec> table);

// Age and validity texts of row ItemNo of CustVars::ArrAvtoUtilSbor; empty for an index outside
// the list.
QString GetYearStringForArrAvtoUtilSborItem(int ItemNo);
QString GetValidDateStringForArrAvtoUtilSborItem(int ItemNo);
// The HTML page of every selected row.
QString GetStringForArrAvtoUtilSborItem();

bool IsShinaPkm347_02062020_AvtoUtlSbor(const QString& G33);

} // namespace CustFun
