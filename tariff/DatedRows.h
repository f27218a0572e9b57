#pragma once
// The row of a dated rule's table (data/tariff/tables: the VAT rates, the excise references) that
// holds on a day: the first in table order whose period holds it, both ends included. A start that
// is empty or unreadable holds on no day; an empty end is open, an unreadable one holds on no day.

#include "foundation/SysUtils.h"
#include "tables/TableRows.h"

#include <cmath>
#include <span>

namespace CustFun {

template <class Row> const Row* DatedRowOn(std::span<const Row> rows, TDateTime day) {
    const double d = std::floor(day);
    for (const Row& r : rows) {
        if (!r.SDate.named() || r.EDate.Day == tables::kDateBad)
            continue;
        if (r.SDate.Day <= d && (r.EDate.Day == tables::kDateEmpty || d <= r.EDate.Day))
            return &r;
    }
    return nullptr;
}

} // namespace CustFun
