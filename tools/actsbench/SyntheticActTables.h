#pragma once
// Fills every act table of a kind the acts read, the undated lists and the free-trade withdrawal
// table with synthetic rows up to the row count their data name, in the running program only.
// The first row of every table holds the code 8471..., so every builder finds its act.

namespace actsbench {

struct SyntheticFill {
    int Tables = 0; // act tables filled
    int Rows = 0;   // rows put in, over every table and list
};

SyntheticFill FillActTablesToNamedSizes();

} // namespace actsbench
