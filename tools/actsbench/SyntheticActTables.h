#pragma once
// Fills every act table of a kind the acts read, the undated lists and the free-trade withdrawal
// table with synthetic rows up to the row count their data name, in the running program only.
// The first row of every table holds the code 8471..., so every builder finds its act.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"
#include "tables/TableRecords.h"

#include <QString>

#include <span>
#include <vector>

namespace actsbench {

struct SyntheticFill {
    int Tables = 0; // act tables filled
    int Rows = 0;   // rows put in, over every table and list
};

SyntheticFill FillActTablesToNamedSizes();

// The floor of the aggregator's work for a regime: the tables that the members of the regime's
// lists name (their own table and the table of their exclusion), resolved to their rows once,
// before the clock starts. Scan makes one pass over each with the engine's row test (the code
// range, then in dated tables the day) and gives the number of rows that hold the code that day.
class MemberTables {
public:
    explicit MemberTables(CustType::TRegimType regime);
    long long Scan(QStringView code, TDateTime day) const;
    int Tables() const { return tables_; }
    long long Rows() const { return rows_; }

private:
    template <class Row> void add(std::vector<std::span<const Row>>& into, const QString& name);

    int tables_ = 0;
    long long rows_ = 0;
    std::vector<std::span<const tables::TDDMinMaxKodePrimRec>> dated_;
    std::vector<std::span<const tables::TDDMinMaxKodePrimFlagRec>> flag_;
    std::vector<std::span<const tables::TPotrTovRec>> potrTov_;
    std::vector<std::span<const tables::TCutFreeZRec>> cutFreeZ_;
    std::vector<std::span<const tables::TRatePp393_12102022Rec>> ratePp393_;
    std::vector<std::span<const tables::TRatePMVKVTO_03012025Rec>> rateMkrvto_;
    std::vector<std::span<const tables::TMinMaxKodeRec>> codes_;
    std::vector<std::span<const tables::TMinMaxKodePrimRec>> codesPrim_;
};

} // namespace actsbench
