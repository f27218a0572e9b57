#pragma once
// Fills every act table of a kind the acts read, the undated lists and the free-trade withdrawal
// table with synthetic rows up to the row count their data name, in the running program only.
// The first row of every table holds the code 8471..., so every builder finds its act.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"
#include "tables/TableRecords.h"

#include <QString>

#include <set>
#include <span>
#include <vector>

namespace actsbench {

struct SyntheticFill {
    int Tables = 0; // act tables filled
    int Rows = 0;   // rows put in, over every table and list
};

// scale multiplies every row count (the benchmark's growth runs).
SyntheticFill FillActTablesToNamedSizes(int scale = 1);

// The floor of the aggregator's work for a regime: the tables that the members of the regime's
// lists read (the table and the exclusion table their descriptors name, and the tables that
// members with code of their own read on every run: own lists, consumer goods, free-zone rows),
// resolved to their rows once, before the clock starts, each with the days a member reads it (the
// members' windows). Scan makes one pass with the engine's row test (the code range, then in dated
// tables the day) over each table read on the day, and gives the number of rows that hold the code.
class MemberTables {
public:
    explicit MemberTables(CustType::TRegimType regime);
    long long Scan(QStringView code, TDateTime day) const;
    int Tables() const { return tables_; }
    long long Rows() const { return rows_; }
    // The tables read on a day and their rows.
    int TablesOn(TDateTime day) const;
    long long RowsOn(TDateTime day) const;
    // The qualified names of the tables read on a day.
    std::set<QString> NamesOn(TDateTime day) const;

private:
    struct DayRange {
        double From;
        double Before;
    };
    template <class Row> struct Read {
        std::span<const Row> Rows;
        std::vector<DayRange> Days; // the table is read on a day inside one of them
        QString Name;
    };
    template <class Row>
    void add(std::vector<Read<Row>>& into, const QString& name, std::vector<DayRange> days);
    template <class Row> static bool readOn(const Read<Row>& r, double day) {
        for (const DayRange& d : r.Days)
            if (d.From <= day && day < d.Before)
                return true;
        return false;
    }
    // Calls fn with the tables of each row kind.
    template <class Fn> void forEachKind(Fn&& fn) const {
        fn(dated_);
        fn(flag_);
        fn(potrTov_);
        fn(cutFreeZ_);
        fn(ratePp393_);
        fn(rateMkrvto_);
        fn(codes_);
        fn(codesPrim_);
    }

    int tables_ = 0;
    long long rows_ = 0;
    std::vector<Read<tables::TDDMinMaxKodePrimRec>> dated_;
    std::vector<Read<tables::TDDMinMaxKodePrimFlagRec>> flag_;
    std::vector<Read<tables::TPotrTovRec>> potrTov_;
    std::vector<Read<tables::TCutFreeZRec>> cutFreeZ_;
    std::vector<Read<tables::TRatePp393_12102022Rec>> ratePp393_;
    std::vector<Read<tables::TRatePMVKVTO_03012025Rec>> rateMkrvto_;
    std::vector<Read<tables::TMinMaxKodeRec>> codes_;
    std::vector<Read<tables::TMinMaxKodePrimRec>> codesPrim_;
};

} // namespace actsbench
