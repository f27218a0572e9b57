#pragma once
// The built-in tables of the tariff: rates, units, countries, currencies, fee dates, duty-free
// norms, vehicle code lists, the recycling-fee table and the two decree rate tables. Each is a
// constant, zero-based list in a fixed row order; the order of the rows is the tie-break of
// every lookup. The rows come from data/tariff.

#include "foundation/CustType.h"
#include "tariff/Rate27.h"

#include <QString>

#include <span>
#include <vector>

namespace TariffTables {

// The built-in tables as the program's records, under their table names (Rate20.ArrRate20 is
// ArrRate20() here).
std::span<const CustType::TRate20Rec> ArrRate20();
std::span<const CustType::TRate25Rec> ArrRate25();
std::span<const Rate27::TRate2727Rec> ArrRate27();
std::span<const CustType::TEdIzmRec> ArrEdIzm();
std::span<const CustType::TCountryRec> ArrCountries();
std::span<const CustType::TAvtoUtilSborRec> ArrPkm347_02062020_AvtoUtilSbor();
std::span<const CustType::TRatePp393_12102022Rec> ArrPp393_12102022();
std::span<const CustType::TRatePMVKVTO_03012025Rec> ArrProtokolMKRVTO_03012025();
std::span<const CustType::TValutaDataRec> ArrValutaData();
std::span<const CustType::TRate10DateRec> ArrRate10Date();
std::span<const CustType::TNBPVRec> ArrNBPV();
std::span<const CustType::TDDMinMaxKodeRateRec> ArrRate27RusUkrCar();
std::span<const CustType::TMinMaxKodeRec> ArrAvtoCode();
std::span<const CustType::TMinMaxKodeRec> ArrNewMedicalCar();
std::span<const CustType::TMinMaxKodeRec> Arr8703BUCar();

// How complete one table is: rows held in full, rows held whose note is not known, rows named.
struct TableInfo {
    QString Name;
    int Held = 0;
    int NoteUnknown = 0;
    int Named = 0;
};

// Every tariff table, in name order.
std::vector<TableInfo> AllTables();

// Problems found while reading the table files (empty when every file was read cleanly).
QStringList LoadErrors();

} // namespace TariffTables
