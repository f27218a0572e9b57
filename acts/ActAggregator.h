#pragma once
// The single entry point that asks every legal act about one goods code for a regime group.

#include "foundation/CustType.h"

#include <QString>
#include <span>
#include <vector>

namespace SotFun {

// What one run of the aggregator found: the joined text (empty when only the list was asked for)
// and the act-information list, one record per finding in call order.
struct TActFindings {
    QString Text;
    std::vector<CustType::TTnvedCodeInfoRec> Acts;
};

// Runs the import, export and transit blocks as GetStringOtherLawInfo does and returns the text
// and the list: the builders append to the run's own list (BuildContext::Acts), so
// CustVars::ArrTnvedCodeInfoRec is left as it was (also when a builder fails). The caller puts the
// list into the calculation's context. The tables are scanned once per code while a calculation
// session lives (foundation/CalcContext.h).
TActFindings CollectOtherLawInfo(CustType::TRegimType RegimType, const QString& GoodKod,
                                 const QString& G1Name, const QString& TradeCountryKod,
                                 const QString& OrCountryKod, const QString& SendCountryKod,
                                 CustType::TTypeGoodInfoString TypeRetInfo);
// The list only, as FillArrTnvedCodeInfoRec makes it: no text is converted or joined.
std::vector<CustType::TTnvedCodeInfoRec>
CollectActList(CustType::TRegimType RegimType, const QString& GoodKod, const QString& G1Name,
               const QString& TradeCountryKod, const QString& OrCountryKod, const QString& SendCountryKod,
               CustType::TTypeGoodInfoString TypeRetInfo);

// Runs the import, export and transit blocks that the regime group switches on, joins the
// builders' texts with the block delimiter, appends the may-relate and of-interest side lists,
// and rebuilds CustVars::ArrTnvedCodeInfoRec (CollectOtherLawInfo, its list put into the global).
// Builders not built yet are skipped.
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
