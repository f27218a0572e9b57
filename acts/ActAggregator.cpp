#include "acts/ActAggregator.h"

#include "acts/ActRegistry.h"
#include "acts/ActTemplate.h"
#include "acts/CustFunActs.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CalcContext.h"

#include <QDebug>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace {

const QString kMayBeHeader =
    QStringLiteral("<BR><BR>") +
    QStringLiteral("<b>Ниже следующие документы, хотя и не имеют прямой ссылки на код товара,") +
    QStringLiteral(" могут иметь отношение к данному коду ТНВЭД, например, по наименованию.</b><BR>") +
    QStringLiteral("Рекомендуется ознакомиться с приведёнными ниже документами для получения") +
    QStringLiteral(" более полной информации по товару.") + QStringLiteral("<BR><BR>");

const QString kInterestHeader =
    QStringLiteral("<BR><BR>") +
    QStringLiteral("<b>Ниже следующие документы, хотя и не имеют непосредственного отношения к,") +
    QStringLiteral(" таможенному оформлению товара и таможенным платежам, предоставляют") +
    QStringLiteral(" дополнительную информацию (например, механизмы компенсации и поддержки") +
    QStringLiteral(" экспортеров, льготы по ж/д и авиа тарифам и т.д.),") +
    QStringLiteral(" которая может быть интересна участникам ВЭД.</b><BR>") +
    QStringLiteral("Вы можете ознакомиться с приведёнными ниже документами для") +
    QStringLiteral(" более полного информирования обо всем, что связано с товаром.") +
    QStringLiteral("<BR><BR>");

// The builders of a list in call order, looked up again only after the registry changed. A
// builder not built yet is left out: the coverage report lists it.
const std::vector<const acts::BuilderFn*>& buildersOf(acts::ListId list) {
    struct Resolved {
        std::uint64_t Revision = ~std::uint64_t(0);
        std::vector<const acts::BuilderFn*> Builders;
    };
    static std::array<Resolved, 6> resolved;
    const acts::Registry& reg = acts::Registry::instance();
    Resolved& r = resolved.at(std::size_t(list));
    if (r.Revision != reg.revision()) {
        r.Builders.clear();
        for (QStringView name : acts::BuildersOf(list))
            if (const acts::BuilderFn* b = reg.builder(name.toString()))
                r.Builders.push_back(b);
        r.Revision = reg.revision();
    }
    return r.Builders;
}

// Appends the texts of a list's builders to into, each after the delimiter when into holds text
// already. A side list (with a header) opens with its header at its first text, in place of the
// delimiter, and leaves into as it was when it has none: each text is written into the run's text
// once.
void runList(acts::ListId list, const acts::BuildContext& ctx, const QString& delimiter, QString& into,
             const QString* header = nullptr) {
    for (const acts::BuilderFn* b : buildersOf(list)) {
        const QString text = (*b)(ctx);
        if (text.isEmpty())
            continue;
        if (header) {
            into += *header;
            header = nullptr;
        } else if (!into.isEmpty()) {
            into += delimiter;
        }
        into += text;
    }
}

// The number of records the last run found: a run's list starts with room for as many, so that
// its records are not moved as it grows.
std::size_t& lastActCount() {
    static std::size_t n = 0;
    return n;
}

// One run: the builders append their records to acts, the list of this run only.
QString runAggregator(CustType::TRegimType RegimType, const QString& GoodKod, const QString& G1Name,
                      const QString& TradeCountryKod, const QString& OrCountryKod,
                      const QString& SendCountryKod, CustType::TTypeGoodInfoString TypeRetInfo, bool listOnly,
                      std::vector<CustType::TTnvedCodeInfoRec>& acts) {
    using namespace CustType;
    // The joined text is reserved once at the length of the last run's text of the same regime
    // group and form (a card that switches between import and export alternates them), so that it
    // is not copied as it grows.
    static std::map<std::pair<int, int>, qsizetype> lastLength;
    qsizetype& hint = lastLength[{int(RegimType), int(TypeRetInfo)}];
    QString s;
    s.reserve(hint);
    const QString razdelitel = CustFun::GetBlokDelimiter(TypeRetInfo);

    const bool imp =
        RegimType == rgtImp || RegimType == rgtVdIm || RegimType == rgtPdIm || RegimType == rgtAll;
    const bool exp =
        RegimType == rgtExp || RegimType == rgtVdEx || RegimType == rgtPdEx || RegimType == rgtAll;
    const bool tr = RegimType == rgtTr || RegimType == rgtAll;

    acts::BuildContext ctx;
    ctx.GoodKod = GoodKod;
    ctx.Date = CalcContext::CurrentDate();
    ctx.TypeRetInfo = TypeRetInfo;
    ctx.G1Name = G1Name;
    ctx.TradeCountryKod = TradeCountryKod;
    ctx.OrCountryKod = OrCountryKod;
    ctx.SendCountryKod = SendCountryKod;
    ctx.Acts = &acts;
    ctx.ListOnly = listOnly;

    if (imp) {
        runList(acts::ListId::ImportMain, ctx, razdelitel, s);
        runList(acts::ListId::ImportMayBe, ctx, razdelitel, s, &kMayBeHeader);
        runList(acts::ListId::ImportInterest, ctx, razdelitel, s, &kInterestHeader);
    }
    if (exp) {
        runList(acts::ListId::ExportMain, ctx, razdelitel, s);
        runList(acts::ListId::ExportInterest, ctx, razdelitel, s, &kInterestHeader);
    }
    if (tr)
        runList(acts::ListId::Transit, ctx, razdelitel, s);
    if (!s.isEmpty())
        hint = s.size();
    return s;
}

} // namespace

namespace SotFun {

TActFindings CollectOtherLawInfo(CustType::TRegimType RegimType, const QString& GoodKod,
                                 const QString& G1Name, const QString& TradeCountryKod,
                                 const QString& OrCountryKod, const QString& SendCountryKod,
                                 CustType::TTypeGoodInfoString TypeRetInfo) {
    TActFindings found;
    found.Acts.reserve(lastActCount());
    found.Text = runAggregator(RegimType, GoodKod, G1Name, TradeCountryKod, OrCountryKod, SendCountryKod,
                               TypeRetInfo, false, found.Acts);
    lastActCount() = found.Acts.size();
    return found;
}

std::vector<CustType::TTnvedCodeInfoRec>
CollectActList(CustType::TRegimType RegimType, const QString& GoodKod, const QString& G1Name,
               const QString& TradeCountryKod, const QString& OrCountryKod, const QString& SendCountryKod,
               CustType::TTypeGoodInfoString TypeRetInfo) {
    std::vector<CustType::TTnvedCodeInfoRec> acts;
    acts.reserve(lastActCount());
    runAggregator(RegimType, GoodKod, G1Name, TradeCountryKod, OrCountryKod, SendCountryKod, TypeRetInfo,
                  true, acts);
    lastActCount() = acts.size();
    return acts;
}

QString GetStringOtherLawInfo(CustType::TRegimType RegimType, const QString& GoodKod, const QString& G1Name,
                              const QString& TradeCountryKod, const QString& OrCountryKod,
                              const QString& SendCountryKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    TActFindings found = CollectOtherLawInfo(RegimType, GoodKod, G1Name, TradeCountryKod, OrCountryKod,
                                             SendCountryKod, TypeRetInfo);
    CalcContext::SetActs(std::move(found.Acts));
    return found.Text;
}

void FillArrTnvedCodeInfoRec(CustType::TRegimType RegimType, const QString& GoodKod, const QString& G1Name,
                             const QString& TradeCountryKod, const QString& OrCountryKod,
                             const QString& SendCountryKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    CalcContext::SetActs(CollectActList(RegimType, GoodKod, G1Name, TradeCountryKod, OrCountryKod,
                                        SendCountryKod, TypeRetInfo));
}

} // namespace SotFun

namespace acts {

std::span<const QStringView> BuildersOf(ListId id) {
    return AggregatorLists()[std::size_t(id)].Builders;
}

std::vector<AggregatorEntry> AggregatorEntries() {
    std::vector<AggregatorEntry> out;
    for (const AggregatorList& list : AggregatorLists()) {
        int pos = 0;
        for (QStringView n : list.Builders)
            out.push_back({list.Name, ++pos, n.toString()});
    }
    return out;
}

const std::vector<AggregatorEntry>& CheckAggregatorListsOnce() {
    static const std::vector<AggregatorEntry> missing = [] {
        std::vector<AggregatorEntry> m = MissingAggregatorEntries();
        for (const AggregatorEntry& e : m)
            qWarning().noquote() << QStringLiteral(
                                        "The aggregator list \"%1\" names at place %2 the builder %3, "
                                        "which no member describes; it is skipped.")
                                        .arg(e.Block)
                                        .arg(e.Position)
                                        .arg(e.Builder);
        return m;
    }();
    return missing;
}

std::vector<AggregatorEntry> MissingAggregatorEntries() {
    std::vector<AggregatorEntry> out;
    for (const AggregatorEntry& e : AggregatorEntries())
        if (!Registry::instance().builder(e.Builder))
            out.push_back(e);
    return out;
}

} // namespace acts
