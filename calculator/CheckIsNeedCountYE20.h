#pragma once
// Whether the import duty of a code needs the quantity in extra units: the calculator window asks
// for it when this holds.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

#include <span>

namespace CalcPay {

// The import duty of the code on the date has a specific part or a cubic-capacity band; KodYEI gets
// the unit code of that row and is left alone otherwise. Without a row for the code itself, the
// codes of the 2017 edition that correspond to it are tried in order and the last one with such a
// row decides KodYEI. A row date that is no date counts as today; an empty end as 01.01.2100.
bool CheckIsNeedCountYE20(const QString& GoodKod, TDateTime CalcDate, QString& KodYEI);
bool CheckIsNeedCountYE20(const QString& GoodKod, TDateTime CalcDate, QString& KodYEI,
                          std::span<const CustType::TRate20Rec> table);

} // namespace CalcPay
