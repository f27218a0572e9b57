/*
 * Works out the bounds of the calculation dates: each table is reduced to its earliest readable
 * start date, the latest of these is the lower bound, and the upper bound is fixed.
 */
#include "calculator/CalcDateRange.h"

#include "tariff/TariffTables.h"

#include <algorithm>
#include <optional>

namespace CalcDateRange {

namespace {

// The earliest start date of the rows; none when no row has one.
template <class Row> std::optional<TDateTime> EarliestStart(std::span<const Row> rows) {
    std::optional<TDateTime> first;
    for (const Row& row : rows) {
        TDateTime d = 0;
        if (SysUtils::TryStrToDate(row.SDate, d) && (!first || d < *first))
            first = d;
    }
    return first;
}

} // namespace

TDateTime FirstDate(std::span<const CustType::TRate10DateRec> feeDates,
                    std::span<const CustType::TNBPVRec> norms,
                    std::span<const CustType::TCountryRec> countries) {
    const std::optional<TDateTime> starts[] = {EarliestStart(feeDates), EarliestStart(norms),
                                               EarliestStart(countries)};
    TDateTime first = 0;
    for (const std::optional<TDateTime>& s : starts) {
        if (!s)
            return 0;
        // With starts in 2019, 2020 and 2021 the result is the 2021 one; an earlier date would
        // miss a table.
        first = std::max(first, *s);
    }
    return first;
}

TDateTime FirstDate() {
    // Computed on the first call and kept until the program ends, so later table changes have no
    // effect here.
    static const TDateTime first =
        FirstDate(TariffTables::ArrRate10Date(), TariffTables::ArrNBPV(), TariffTables::ArrCountries());
    return first;
}

TDateTime LastDate() {
    return SysUtils::EncodeDate(2099, 12, 31);
}

} // namespace CalcDateRange
