#include "acts/ActAggregator.h"

#include "acts/ActRegistry.h"
#include "acts/ActTemplate.h"
#include "acts/CopyChars.h"
#include "acts/CustFunActs.h"
#include "acts/SotFunMatchers.h"
#include "acts/TableReads.h"
#include "foundation/CalcContext.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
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

// One entry of a list in call order: its builder and, for a table member whose builder and check
// are the template's own and that has no exclusion list, the member and the place of its table's
// answer in a run (members that read the same table with the same matcher share it).
struct Entry {
    const acts::BuilderFn* Builder = nullptr;
    const acts::MemberDescriptor* Member = nullptr;
    const acts::DepartureFn* Departure = nullptr;
    std::size_t Table = 0;
    bool Generated = false; // Member is a generated descriptor (acts::GeneratedMember)
    // A generated member's answer to TableCheckReads, for the day and the table revision it was
    // asked on: asked again only when either changes.
    mutable TDateTime ReadsDay = std::numeric_limits<double>::quiet_NaN();
    mutable std::uint64_t ReadsRevision = 0;
    mutable bool Reads = false;
    mutable acts::MemberTableRows Rows;
};

bool scannedFirst(const acts::MemberDescriptor& d) {
    return d.Exclude.empty() &&
           (d.Matcher == acts::MatcherKind::Fallback || d.Matcher == acts::MatcherKind::Exact ||
            d.Matcher == acts::MatcherKind::Flag);
}

// The entries of the six lists, looked up again only after the registry changed. A builder not
// built yet is left out: the coverage report lists it.
struct Plan {
    std::uint64_t Revision = ~std::uint64_t(0);
    std::array<std::vector<Entry>, 6> Lists;
    std::size_t Tables = 0; // the tables the entries' members read, each with its matcher
};

const Plan& plan() {
    static Plan p;
    const acts::Registry& reg = acts::Registry::instance();
    if (p.Revision == reg.revision())
        return p;
    std::map<std::pair<QString, int>, std::size_t> tables;
    for (std::size_t list = 0; list < p.Lists.size(); ++list) {
        std::vector<Entry>& entries = p.Lists.at(list);
        entries.clear();
        for (QStringView view : acts::BuildersOf(acts::ListId(list))) {
            const QString name = view.toString();
            const acts::BuilderFn* b = reg.builder(name);
            if (!b)
                continue;
            Entry e{b};
            const acts::MemberDescriptor* d = reg.templateMember(name);
            if (d && scannedFirst(*d)) {
                e.Member = d;
                e.Generated = acts::GeneratedMember(*d);
                e.Departure = reg.departure(name);
                e.Table = tables.try_emplace({d->Table, int(d->Matcher)}, tables.size()).first->second;
            }
            entries.push_back(e);
        }
    }
    p.Tables = tables.size();
    p.Revision = reg.revision();
    return p;
}

// A table's answer in a run: whether its matcher holds for the code on the day, and its out-values.
// The answers are kept from run to run, so that a text the same as the last run's is not made again.
struct TableAnswer {
    std::uint64_t Run = 0; // the run that made it; 0: none
    bool Found = false;
    SotFun::RunAnswer Answer;
};

// What one run of the lists does: first every table that a member the run calls reads on its day
// is scanned for the code, once however many members read it; then the lists are called in order,
// and a table member is set up (its text built and its record appended) only when its table holds
// the code; the other builders run as they are. The texts are gathered and the run's text is
// written once, at its length, at the end.
class ListRun {
public:
    ListRun(const acts::BuildContext& ctx, const QString& delimiter, std::vector<TableAnswer>& answers,
            std::uint64_t run)
        : ctx_(ctx), delimiter_(delimiter), answers_(answers), run_(run), scanner_(ctx.GoodKod, ctx.Date) {
        reading_.reserve(lastCount().Reading);
        pieces_.reserve(lastCount().Pieces);
    }
    ~ListRun() { lastCount() = {reading_.size(), pieces_.size()}; }
    ListRun(const ListRun&) = delete;
    ListRun& operator=(const ListRun&) = delete;

    void scan(acts::ListId list) {
        const Plan& p = plan();
        if (answers_.size() < p.Tables)
            answers_.resize(p.Tables);
        const std::uint64_t revision = acts::TableRevision();
        for (const Entry& e : p.Lists.at(std::size_t(list))) {
            if (!e.Member)
                continue;
            acts::MemberTableRows own;
            const acts::MemberTableRows* rows = &own;
            bool reads = false;
            if (!e.Generated) {
                reads = acts::TableCheckReads(*e.Member, ctx_.Date, own);
            } else {
                if (e.ReadsDay != ctx_.Date || e.ReadsRevision != revision) {
                    e.Reads = acts::TableCheckReads(*e.Member, ctx_.Date, e.Rows);
                    e.ReadsDay = ctx_.Date;
                    e.ReadsRevision = revision;
                } else if (e.Reads && e.Rows.Read) {
                    acts::NoteTableRead(e.Member->Table); // as TableCheckReads notes it
                }
                reads = e.Reads;
                rows = &e.Rows;
            }
            reading_.push_back(reads);
            TableAnswer& a = answers_[e.Table];
            if (!reads || a.Run == run_)
                continue;
            a.Run = run_;
            SotFun::RunAnswer& o = a.Answer;
            switch (e.Member->Matcher) {
            case acts::MatcherKind::Fallback:
                a.Found = scanner_.Fallback(rows->Dated, o);
                break;
            case acts::MatcherKind::Exact:
                a.Found = scanner_.Exact(rows->Dated, o);
                break;
            case acts::MatcherKind::Flag:
                a.Found = scanner_.Flag(rows->Flag, o);
                break;
            default:
                a.Found = false;
                break;
            }
        }
    }

    // Calls the list's builders in order after scan(list); a side list (with a header) opens with
    // its header at its first text, in place of the delimiter.
    void call(acts::ListId list, const QString* header = nullptr) {
        for (const Entry& e : plan().Lists.at(std::size_t(list))) {
            QString text;
            if (!e.Member) {
                text = (*e.Builder)(ctx_);
            } else {
                const bool reads = reading_[next_++];
                const TableAnswer& a = answers_[e.Table];
                if (!reads || !a.Found)
                    continue;
                static const acts::Adjust kNone;
                text = acts::BuildFinding(*e.Member, ctx_, a.Answer.Out, e.Departure ? *e.Departure : kNone);
            }
            if (text.isEmpty())
                continue;
            // A side list's header stands before its first text, the delimiter before every other
            // text but the run's first.
            const QString* before = header ? header : pieces_.empty() ? nullptr : &delimiter_;
            header = nullptr;
            length_ += text.size() + (before ? before->size() : 0);
            pieces_.push_back({std::move(text), before});
        }
    }

    QString text() const {
        QString s(length_, Qt::Uninitialized);
        QChar* at = s.data();
        for (const Piece& p : pieces_) {
            if (p.Before)
                at = acts::CopyChars(*p.Before, at);
            at = acts::CopyChars(p.Text, at);
        }
        return s;
    }

private:
    // The sizes of the last run's lists: a run starts with room for as many.
    struct Counts {
        std::size_t Reading = 0;
        std::size_t Pieces = 0;
    };
    static Counts& lastCount() {
        static Counts c;
        return c;
    }

    const acts::BuildContext& ctx_;
    const QString& delimiter_;
    std::vector<TableAnswer>& answers_;
    std::uint64_t run_;
    SotFun::RunScanner scanner_;
    std::vector<char> reading_; // per table member in scan order: its check reads its table today
    std::size_t next_ = 0;
    // A text of the run and what stands before it (a header, the delimiter, or nothing).
    struct Piece {
        QString Text;
        const QString* Before;
    };
    std::vector<Piece> pieces_;
    qsizetype length_ = 0; // of the run's text
};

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

    // The tables' answers are kept between runs; a run inside a run (a builder that asks the
    // aggregator) has answers of its own.
    static std::vector<TableAnswer> kept;
    static std::uint64_t runs = 0;
    static bool running = false;
    std::vector<TableAnswer> own;
    const bool nested = running;
    running = true;
    struct Done {
        bool nested;
        ~Done() {
            if (!nested)
                running = false;
        }
    } done{nested};
    ListRun run(ctx, razdelitel, nested ? own : kept, ++runs);

    using acts::ListId;
    std::vector<ListId> order;
    if (imp)
        order.insert(order.end(), {ListId::ImportMain, ListId::ImportMayBe, ListId::ImportInterest});
    if (exp)
        order.insert(order.end(), {ListId::ExportMain, ListId::ExportInterest});
    if (tr)
        order.push_back(ListId::Transit);
    for (ListId list : order)
        run.scan(list);
    for (ListId list : order)
        run.call(list, list == ListId::ImportMayBe                                        ? &kMayBeHeader
                       : list == ListId::ImportInterest || list == ListId::ExportInterest ? &kInterestHeader
                                                                                          : nullptr);
    return run.text();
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
