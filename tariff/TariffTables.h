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
// The code correspondences between nomenclature editions (NewCode of the later edition, PrevCode
// of the one before): 2025 to 2022, 2022 to 2017 and 2017 to 2012.
std::span<const CustType::TSubstTnvedCodeRec> ArrSubstTnvedCode_2022_2025();
std::span<const CustType::TSubstTnvedCodeRec> ArrSubstTnvedCode_2017_2022();
std::span<const CustType::TSubstTnvedCodeRec> ArrPKM1042_30122017();

// Changes whenever a table below is replaced or put back, so that an index built over a table
// knows when to build itself again.
int ReplacementRevision();

// Tests and benchmarks: rows that stand in for a built-in table while the object lives. The rows
// are copied. Replacements of one table do not nest.
class ScopedRate20 {
public:
    explicit ScopedRate20(std::vector<CustType::TRate20Rec> rows);
    ~ScopedRate20();
    ScopedRate20(const ScopedRate20&) = delete;
    ScopedRate20& operator=(const ScopedRate20&) = delete;
};
class ScopedRate25 {
public:
    explicit ScopedRate25(std::vector<CustType::TRate25Rec> rows);
    ~ScopedRate25();
    ScopedRate25(const ScopedRate25&) = delete;
    ScopedRate25& operator=(const ScopedRate25&) = delete;
};
class ScopedRate27 {
public:
    explicit ScopedRate27(std::vector<Rate27::TRate2727Rec> rows);
    ~ScopedRate27();
    ScopedRate27(const ScopedRate27&) = delete;
    ScopedRate27& operator=(const ScopedRate27&) = delete;
};
// The three correspondence tables at once (2025/2022, 2022/2017, 2017/2012).
class ScopedSubst {
public:
    ScopedSubst(std::vector<CustType::TSubstTnvedCodeRec> t2025,
                std::vector<CustType::TSubstTnvedCodeRec> t2022,
                std::vector<CustType::TSubstTnvedCodeRec> t2017);
    ~ScopedSubst();
    ScopedSubst(const ScopedSubst&) = delete;
    ScopedSubst& operator=(const ScopedSubst&) = delete;
};

// Rows of a table that are known in part and stay out: which rows, the field that is missing, how many.
struct LeftOutRows {
    QString Rows;
    QString Missing;
    int Count = 1;
};

// Rows held that apply on no day: a rate row whose validity window names no day (an empty or
// unreadable start date, an unreadable end date) is valid on no calculation date. Which rows, why.
struct NeverApplyingRows {
    QString Rows;
    QString Why;
};

// How complete one table is: rows held in full, rows held whose note is not known, rows named, the
// rows known in part that stay out, and the rows held that never apply.
struct TableInfo {
    QString Name;
    int Held = 0;
    int NoteUnknown = 0;
    int Named = 0;
    std::vector<LeftOutRows> LeftOut;
    std::vector<NeverApplyingRows> NeverApplying;
    int leftOutRows() const {
        int n = 0;
        for (const LeftOutRows& l : LeftOut)
            n += l.Count;
        return n;
    }
};

// Every tariff table, in name order.
std::vector<TableInfo> AllTables();

// Problems found while reading the table files (empty when every file was read cleanly).
QStringList LoadErrors();

} // namespace TariffTables
