#pragma once
// The calculation dates the built-in tables hold rates for. Before the first of them the customs
// fee, the duty-free norms and the countries have no row; from 01.01.2100 on, the open end every
// table writes, the rows of a country or a rate that end there no longer apply.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <span>

namespace CalcDateRange {

// The latest of the first start dates of the tables that every calculation reads by its date (the
// customs-fee dates, the duty-free norms and the countries): from that day on each of them has a
// row. Rows whose start date is no date are skipped; 0 when a table has no dated row.
TDateTime FirstDate(std::span<const CustType::TRate10DateRec> feeDates,
                    std::span<const CustType::TNBPVRec> norms,
                    std::span<const CustType::TCountryRec> countries);
// The same over the built-in tables.
TDateTime FirstDate();

// The last calculation date: 31.12.2099, the day before the tables' open end.
TDateTime LastDate();

} // namespace CalcDateRange
