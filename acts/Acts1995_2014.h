#pragma once
// Members of the acts of 1995 to 2014 that other subsystems call directly: the goods withdrawn
// from free trade with a neighbouring state, the most-favoured-nation lists of Iran and Singapore,
// the import of banknotes and the compulsory-certification list of 2011.

#include "acts/ActTypes.h"

#include <span>

namespace SotFun {

// True at the first row of the free-trade withdrawal table that holds the code for exactly this
// country on CDate. A row date that cannot be read shows a message and counts as 01.01.2000.
// Earlier-edition codes are not tried.
bool CheckGoodsCutFromFreeZona(TDateTime CDate, const QString& GoodKod, const QString& CountryKod);
// The protocol's text for the country when the goods are withdrawn; appends one record.
QString StrForCheckGoodsCutFromFreeZona(TDateTime CDate, const QString& GoodKod, const QString& CountryKod,
                                        CustType::TTypeGoodInfoString TypeRetInfo);

// False unless the country of origin is Iran ("364") or Singapore ("702"); then the fallback
// matcher over the country's list on CDate.
bool CheckIsIranRNBGoods(const QString& CountryOrCode, const QString& GoodCode, TDateTime CDate,
                         QString& SubstCode, QString& SubstTnved, QString& Prim, QString& StartDate,
                         QString& EndDate);
bool CheckIsSingapurRNBGoods(const QString& CountryOrCode, const QString& GoodCode, TDateTime CDate,
                             QString& SubstCode, QString& SubstTnved, QString& Prim, QString& StartDate,
                             QString& EndDate);

// Import of banknotes: the code is CustConst::BanknotaKod and the regime text contains "ИМ".
bool CheckIsVvozValuta(const QString& GoodCode, const QString& Regim);

// The compulsory-certification list of 28.04.2011 and its builder (one record per finding; a
// match through a substitute code adds the attention note).
bool CheckArrPkm122_28042011(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                             QString& Prim, QString& StartDate, QString& EndDate);
QString StrForCheckArrPkm122_28042011(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);

} // namespace SotFun

namespace acts {

// The free-trade withdrawal table, or the rows a test or benchmark put in its place.
std::span<const CustType::TCutFreeZRec> CutFreeZoneTable();
// Puts other rows in place of the free-trade withdrawal table until cleared (test fixtures,
// benchmark tables). The rows must outlive the replacement.
void ReplaceCutFreeZoneRows(std::span<const CustType::TCutFreeZRec> rows);
void ClearCutFreeZoneReplacement();

} // namespace acts
