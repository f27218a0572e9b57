#pragma once
// The single entry point that asks every legal act about one goods code for a regime group.

#include "foundation/CustType.h"

#include <QString>
#include <span>
#include <vector>

namespace SotFun {

// Runs the import, export and transit blocks that the regime group switches on, joins the
// builders' texts with the block delimiter, appends the may-relate and of-interest side lists,
// and rebuilds CustVars::ArrTnvedCodeInfoRec. Builders not built yet are skipped.
QString GetStringOtherLawInfo(CustType::TRegimType RegimType, const QString& GoodKod, const QString& G1Name,
                              const QString& TradeCountryKod, const QString& OrCountryKod,
                              const QString& SendCountryKod, CustType::TTypeGoodInfoString TypeRetInfo);

// The same run for a caller that reads only CustVars::ArrTnvedCodeInfoRec: the records come out as
// GetStringOtherLawInfo makes them for TypeRetInfo (an act that keeps its text in its record keeps
// it in that form), but no text is returned, so none is converted or joined.
void FillArrTnvedCodeInfoRec(CustType::TRegimType RegimType, const QString& GoodKod, const QString& G1Name,
                             const QString& TradeCountryKod, const QString& OrCountryKod,
                             const QString& SendCountryKod, CustType::TTypeGoodInfoString TypeRetInfo);

} // namespace SotFun

namespace acts {

// The aggregator's six call lists, generated from data/acts/aggregator.json.
struct AggregatorList {
    QString Name; // "import", "import may-relate", ...
    std::span<const QStringView> Builders;
};
std::span<const AggregatorList> AggregatorLists();

enum class ListId { ImportMain, ImportMayBe, ImportInterest, ExportMain, ExportInterest, Transit };
std::span<const QStringView> BuildersOf(ListId id);

struct AggregatorEntry {
    QString Block;    // "import", "import may-relate", ...
    int Position = 0; // 1-based place in its list
    QString Builder;
};

// Every entry of the aggregator's lists, in call order.
std::vector<AggregatorEntry> AggregatorEntries();
// The entries whose builder is not built yet.
std::vector<AggregatorEntry> MissingAggregatorEntries();
// The program's start-up check of the lists' builder names, which only the data know: the first
// call names every entry without a builder on the error output (the aggregator skips them) and
// returns them; later calls return the same entries without looking again.
const std::vector<AggregatorEntry>& CheckAggregatorListsOnce();

} // namespace acts
