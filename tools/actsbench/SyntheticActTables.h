#pragma once
// Fills every act table of a kind the acts read, the undated lists and the free-trade withdrawal
// table with synthetic rows up to the row count their data name, in the running program only.
// The first row of every table holds the code 8471..., so every builder finds its act.

#include "foundation/SysUtils.h"

#include <QString>

namespace actsbench {

struct SyntheticFill {
    int Tables = 0; // act tables filled
    int Rows = 0;   // rows put in, over every table and list
};

SyntheticFill FillActTablesToNamedSizes();

// The floor of the acts' work: one plain pass over every row of every table and list the acts read
// (the rows filled above, or the built-in rows when nothing was filled), testing the code range
// and, in dated tables, the day; the number of rows that hold the code on that day.
long long PlainScan(const QString& code, TDateTime day);

} // namespace actsbench
