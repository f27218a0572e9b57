#pragma once
// Members of the acts of 1995 to 2014 that other subsystems call directly: the goods withdrawn
// from free trade with a neighbouring state, the most-favoured-nation lists of Iran and Singapore,
// the import of banknotes and the compulsory-certification list of 2011.

#include "acts/ActEntryPoints.h"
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

// The consumer-goods list: "(note)" of the first row in force after the lead-in, then the text of
// the 2008 edition up to 11.08.2013 or of the 2013 edition from 12.08.2013. Prim receives the row's
// note (in parentheses when not blank) and pg its food flag. One record per finding.
QString StrForIsGoodInListPotrebTovarov(TDateTime CDate, const QString& GoodCode, QString& Prim, bool& pg,
                                        CustType::TTypeGoodInfoString TypeRetInfo);

// Export ("ЭК") of used equipment of chapters 84 to 89 before 20.06.2018.
bool CheckZapretOborudovania84_89ForExport(const QString& G1Name, const QString& GoodKod, TDateTime CDate);

// Technological equipment: before 20.03.2013 the first range of the list of 2008 (no notes, no
// substitute code); up to 03.06.2021 the fallback matcher over the list of 2013; from 04.06.2021
// over the list of 2021.
bool CheckIsTehnOborud(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                       QString& Prim, QString& StartDate, QString& EndDate);

// Export norms of private persons: before 07.05.2018, the first range that holds the code gives
// its norm.
bool CheckMU731_18051999(const QString& GoodKod, TDateTime aDate, QString& NormaVivoza);

// Goods that need the customs laboratory: before 29.10.2014 the first list, then the second,
// nothing from 17.05.2016.
bool CheckLaborGTK(const QString& GoodKod, TDateTime aDate);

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

} // namespace SotFun

namespace acts {

// The free-trade withdrawal table, or the rows a test or benchmark put in its place.
std::span<const tables::TCutFreeZRec> CutFreeZoneTable();
// Puts copies of other rows in place of the free-trade withdrawal table until the table
// replacements are cleared (ClearTableReplacements).
void ReplaceCutFreeZoneRows(std::span<const CustType::TCutFreeZRec> rows);

// Undated code lists, or the rows a test or benchmark put in their place.
using UndatedListName = tables::Table<tables::TMinMaxKodeRec>;
using UndatedNoteListName = tables::Table<tables::TMinMaxKodePrimRec>;
std::span<const tables::TMinMaxKodeRec> UndatedList(const UndatedListName& list);
std::span<const tables::TMinMaxKodePrimRec> UndatedNoteList(const UndatedNoteListName& list);
// Put copies of other rows in place of a list until the table replacements are cleared.
void ReplaceUndatedList(const UndatedListName& list, std::span<const CustType::TMinMaxKodeRec> rows);
void ReplaceUndatedNoteList(const UndatedNoteListName& list,
                            std::span<const CustType::TMinMaxKodePrimRec> rows);

} // namespace acts
