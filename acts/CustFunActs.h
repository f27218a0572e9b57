#pragma once
// The customs predicates that the legal-act engine shares with the goods card and the payment
// calculator: neighbouring countries, non-food consumer goods of payment 76, and the delimiter
// between act texts.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include "foundation/CustConst.h"
#include "tables/TableRows.h"
#include <QString>
#include <QStringList>

#include <span>

namespace CustFun {

// True when CountryKod equals one of CustConst::NearCountry exactly (no trimming).
bool CheckIsNearCountry(const QString& CountryKod);

// Whether GoodCode is a non-food consumer good of payment 76 on CDate. Clears the payment-76
// fields of CustVars::GoodRec first; the first row holding the code on the date sets them from the
// row (Rate76 := Stavka76). True when that row is not food. A row with an unreadable date counts
// as valid on today only.
bool CheckIsPotrNeprodTovar(TDateTime CDate, const QString& GoodCode);
bool CheckIsPotrNeprodTovar(TDateTime CDate, const QString& GoodCode,
                            std::span<const tables::TPotrTovRec> table);
// The same over rows given as the program's records (fixture tables of tests).
bool CheckIsPotrNeprodTovar(TDateTime CDate, const QString& GoodCode,
                            std::span<const CustType::TPotrTovRec> table);

// "" for gisNone and gisGoodInfoTEdit, "\r\n" for gisTextString, "<BR><BR>" for gisHtmlString.
QString GetBlokDelimiter(CustType::TTypeGoodInfoString TypeInfo);

} // namespace CustFun
