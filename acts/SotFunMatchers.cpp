#include "acts/SotFunMatchers.h"

#include "acts/ActData.h"
#include "acts/SubstChain.h"
#include "tables/TableRecords.h"

#include <QHashFunctions>

#include <map>
#include <unordered_map>
#include <vector>

namespace SotFun {

namespace {

const QString kEd2022 = QStringLiteral("ТНВЭД-2022");
const QString kEd2017 = QStringLiteral("ТНВЭД-2017");
const QString kEd2012 = QStringLiteral("ТНВЭД-2012");

// The code range is tested first; the dates were read when the table was built, and a date that
// names no day counts as today.
template <class Row> bool rowApplies(const Row& r, QStringView code, TDateTime d) {
    if (!CodeInRange(code, r.MinKod, r.MaxKod))
        return false;
    return tables::ActDay(r.SDate) <= d && tables::ActDay(r.EDate) >= d;
}

template <class Row>
bool scan(std::span<const Row> arr, const QString& code, TDateTime d, QString& Prim, QString& StartDate,
          QString& EndDate, QString* Flag) {
    Prim.clear();
    bool found = false;
    for (const Row& r : arr) {
        if (!rowApplies(r, code, d))
            continue;
        found = true;
        if (!r.Prim.isEmpty()) {
            Prim += r.Prim;
            Prim += QStringLiteral(", ");
        }
        StartDate = r.SDate.Text.toString();
        EndDate = r.EDate.Text.toString();
        if constexpr (requires { r.Flag; }) {
            if (Flag)
                *Flag = r.Flag.toString();
        }
    }
    return found;
}

// The answers of whole-table scans while a ScanMemoScope lives, by table rows, code and day.
struct ScanKey {
    const void* Rows;
    std::size_t Size;
    QString Code;
    TDateTime Day;
    bool operator==(const ScanKey&) const = default;
};
struct ScanKeyHash {
    std::size_t operator()(const ScanKey& k) const { return qHashMulti(0, k.Rows, k.Size, k.Code, k.Day); }
};
struct ScanAnswer {
    bool Found = false;
    QString Prim, StartDate, EndDate, Flag;
};
// The codes a fallback scan and a flag scan try after the code itself, in order, with the edition
// each comes from.
struct ChainStep {
    QString Code;
    const QString* Edition;
};
struct ChainWalk {
    std::vector<ChainStep> Fallback; // per entry its 2022, then 2017, then 2012 codes
    std::vector<ChainStep> Flag;     // per entry its 2022 codes, or its 2017 codes when it has none
};

struct Memo {
    std::unordered_map<ScanKey, ScanAnswer, ScanKeyHash> Scans;
    std::map<QString, ChainWalk> Walks; // by the code asked about
};
Memo* memo = nullptr;

ChainWalk walkOf(const QString& GoodKod) {
    ChainWalk w;
    for (const auto& entry : acts::SubstChainFor(GoodKod)) {
        const QStringList c2022 = acts::SplitChainCodes(entry.Cod2022);
        const QStringList c2017 = acts::SplitChainCodes(entry.Cod2017);
        for (const QString& c : c2022)
            w.Fallback.push_back({c, &kEd2022});
        for (const QString& c : c2017)
            w.Fallback.push_back({c, &kEd2017});
        for (const QString& c : acts::SplitChainCodes(entry.Cod2012))
            w.Fallback.push_back({c, &kEd2012});
        if (!c2022.isEmpty())
            for (const QString& c : c2022)
                w.Flag.push_back({c, &kEd2022});
        else
            for (const QString& c : c2017)
                w.Flag.push_back({c, &kEd2017});
    }
    return w;
}

// The chain walk of a code, made once per run while a ScanMemoScope lives.
const ChainWalk& chainWalk(const QString& GoodKod, bool useMemo, ChainWalk& local) {
    if (!memo || !useMemo) {
        local = walkOf(GoodKod);
        return local;
    }
    auto it = memo->Walks.find(GoodKod);
    if (it == memo->Walks.end())
        it = memo->Walks.emplace(GoodKod, walkOf(GoodKod)).first;
    return it->second;
}

// scan, answered from the memo when one is kept. The answer leaves the outputs as the scan would:
// Prim always; the dates and the flag only when a row applied.
template <class Row>
bool memoScan(std::span<const Row> arr, const QString& code, TDateTime d, QString& Prim, QString& StartDate,
              QString& EndDate, QString* Flag, bool useMemo) {
    if (!memo || !useMemo)
        return scan(arr, code, d, Prim, StartDate, EndDate, Flag);
    ScanKey key{arr.data(), arr.size(), code, d};
    auto it = memo->Scans.find(key);
    if (it == memo->Scans.end()) {
        ScanAnswer fresh;
        fresh.Found = scan(arr, code, d, fresh.Prim, fresh.StartDate, fresh.EndDate, &fresh.Flag);
        it = memo->Scans.emplace(std::move(key), std::move(fresh)).first;
    }
    const ScanAnswer& a = it->second;
    Prim = a.Prim;
    if (a.Found) {
        StartDate = a.StartDate;
        EndDate = a.EndDate;
        if (Flag)
            *Flag = a.Flag;
    }
    return a.Found;
}

bool onlyForThisCode(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, QString& Prim,
                     QString& StartDate, QString& EndDate, bool useMemo) {
    return memoScan(Arr, GoodKod, aDate, Prim, StartDate, EndDate, nullptr, useMemo);
}

bool withChain(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, QString& SubstCode,
               QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate, bool useMemo) {
    SubstCode.clear();
    SubstTnved.clear();
    Prim.clear();
    StartDate.clear();
    EndDate.clear();
    if (onlyForThisCode(Arr, GoodKod, aDate, Prim, StartDate, EndDate, useMemo))
        return true;

    ChainWalk local;
    for (const ChainStep& step : chainWalk(GoodKod, useMemo, local).Fallback)
        if (onlyForThisCode(Arr, step.Code, aDate, Prim, StartDate, EndDate, useMemo)) {
            SubstCode = step.Code;
            SubstTnved = *step.Edition;
            return true;
        }
    // A miss leaves nothing behind, not even the dates of a scan that found nothing.
    Prim.clear();
    StartDate.clear();
    EndDate.clear();
    return false;
}

bool flagWithChain(acts::TActFlagTable Arr, const QString& GoodKod, TDateTime aDate, QString& SubstCode,
                   QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate, QString& Flag,
                   bool useMemo) {
    Prim.clear();
    SubstCode.clear();
    SubstTnved.clear();
    Flag.clear();
    if (memoScan(Arr, GoodKod, aDate, Prim, StartDate, EndDate, &Flag, useMemo))
        return true;
    ChainWalk local;
    for (const ChainStep& step : chainWalk(GoodKod, useMemo, local).Flag) {
        SubstCode = step.Code;
        SubstTnved = *step.Edition;
        if (memoScan(Arr, step.Code, aDate, Prim, StartDate, EndDate, &Flag, useMemo))
            return true;
    }
    return false;
}

} // namespace

ScanMemoScope::ScanMemoScope() : owner(memo == nullptr) {
    if (owner)
        memo = new Memo();
}

ScanMemoScope::~ScanMemoScope() {
    if (owner) {
        delete memo;
        memo = nullptr;
    }
}

bool CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(acts::TActTable Arr, const QString& GoodKod,
                                                   TDateTime aDate, QString& Prim, QString& StartDate,
                                                   QString& EndDate) {
    return onlyForThisCode(Arr, GoodKod, aDate, Prim, StartDate, EndDate, true);
}

bool CheckArrOfTDDMinMaxKodePrimRec(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate,
                                    QString& SubstCode, QString& SubstTnved, QString& Prim,
                                    QString& StartDate, QString& EndDate) {
    return withChain(Arr, GoodKod, aDate, SubstCode, SubstTnved, Prim, StartDate, EndDate, true);
}

bool CheckArrOfTDDMinMaxKodePrimFlagRec(acts::TActFlagTable Arr, const QString& GoodKod, TDateTime aDate,
                                        QString& SubstCode, QString& SubstTnved, QString& Prim,
                                        QString& StartDate, QString& EndDate, QString& Flag) {
    return flagWithChain(Arr, GoodKod, aDate, SubstCode, SubstTnved, Prim, StartDate, EndDate, Flag, true);
}

bool MatchFallback(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& o) {
    return CheckArrOfTDDMinMaxKodePrimRec(Arr, GoodKod, aDate, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate,
                                          o.EndDate);
}

bool MatchExact(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& o) {
    o.SubstCode.clear();
    o.SubstTnved.clear();
    return CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(Arr, GoodKod, aDate, o.Prim, o.StartDate, o.EndDate);
}

bool MatchFlag(acts::TActFlagTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& o) {
    return CheckArrOfTDDMinMaxKodePrimFlagRec(Arr, GoodKod, aDate, o.SubstCode, o.SubstTnved, o.Prim,
                                              o.StartDate, o.EndDate, o.Flag);
}

namespace {
template <class Row> bool inRange(const Row& r, QStringView code) {
    return CodeInRange(code, r.MinKod, r.MaxKod);
}

template <class Row, class Holds>
bool firstHit(std::span<const Row> arr, const QString& code, acts::CheckOut& o, Holds holds) {
    o.SubstCode.clear();
    o.SubstTnved.clear();
    o.Prim.clear();
    o.StartDate.clear();
    o.EndDate.clear();
    for (const Row& r : arr) {
        if (!inRange(r, code) || !holds(r))
            continue;
        QStringView note;
        if constexpr (requires { r.Prim; })
            note = r.Prim;
        else
            note = r.Note;
        if (!note.isEmpty()) {
            o.Prim += note;
            o.Prim += QStringLiteral(", ");
        }
        o.StartDate = r.SDate.Text.toString();
        o.EndDate = r.EDate.Text.toString();
        return true;
    }
    return false;
}
} // namespace

bool RateRowHolds(const tables::Date& SDate, const tables::Date& EDate, TDateTime aDate) {
    if (!SDate.named() || SDate.Day > aDate)
        return false;
    if (EDate.Day == tables::kDateEmpty)
        return true;
    return EDate.named() && aDate <= EDate.Day;
}

bool MatchFirst(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& o) {
    return firstHit(Arr, GoodKod, o, [aDate](const auto& r) {
        return tables::ActDay(r.SDate) <= aDate && tables::ActDay(r.EDate) >= aDate;
    });
}
bool MatchFirst(std::span<const tables::TRatePp393_12102022Rec> Arr, const QString& GoodKod, TDateTime aDate,
                acts::CheckOut& o) {
    return firstHit(Arr, GoodKod, o,
                    [aDate](const auto& r) { return RateRowHolds(r.SDate, r.EDate, aDate); });
}
bool MatchFirst(std::span<const tables::TRatePMVKVTO_03012025Rec> Arr, const QString& GoodKod,
                TDateTime aDate, acts::CheckOut& o) {
    return firstHit(Arr, GoodKod, o,
                    [aDate](const auto& r) { return RateRowHolds(r.SDate, r.EDate, aDate); });
}

bool FirstRange(std::span<const tables::TMinMaxKodeRec> Arr, const QString& GoodKod) {
    for (const auto& r : Arr)
        if (inRange(r, GoodKod))
            return true;
    return false;
}
bool FirstRange(std::span<const tables::TMinMaxKodePrimRec> Arr, const QString& GoodKod) {
    for (const auto& r : Arr)
        if (inRange(r, GoodKod))
            return true;
    return false;
}

bool InCodes(std::span<const acts::CodeRange> codes, const QString& GoodKod) {
    for (const acts::CodeRange& c : codes)
        if (GoodKod >= c.Min && GoodKod <= c.Max)
            return true;
    return false;
}

bool HasPrefix(std::span<const QString> prefixes, const QString& GoodKod) {
    for (const QString& p : prefixes)
        if (GoodKod.startsWith(p))
            return true;
    return false;
}

bool Excluded(const acts::Exclusion& e, const QString& GoodKod, TDateTime aDate) {
    if (InCodes(e.Codes, GoodKod) || HasPrefix(e.Prefixes, GoodKod))
        return true;
    if (e.Table.isEmpty())
        return false;
    return FirstRowHolds(acts::DescribedTableRows<tables::TDDMinMaxKodePrimRec>(e.Table), GoodKod, aDate) ||
           FirstRange(acts::DescribedTableRows<tables::TMinMaxKodeRec>(e.Table), GoodKod) ||
           FirstRange(acts::DescribedTableRows<tables::TMinMaxKodePrimRec>(e.Table), GoodKod);
}

bool FirstRowHolds(acts::TActTable Arr, const QString& Kod, TDateTime aDate) {
    for (const auto& r : Arr)
        if (rowApplies(r, Kod, aDate))
            return true;
    return false;
}

namespace {
template <class Record> struct Fixture {
    tables::TextStore store;
    decltype(tables::FromRecords(std::span<const Record>{}, store)) rows;
    explicit Fixture(std::span<const Record> rs) : rows(tables::FromRecords(rs, store)) {}
};
} // namespace

bool CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(std::span<const CustType::TDDMinMaxKodePrimRec> Arr,
                                                   const QString& GoodKod, TDateTime aDate, QString& Prim,
                                                   QString& StartDate, QString& EndDate) {
    const Fixture f(Arr);
    return onlyForThisCode(f.rows, GoodKod, aDate, Prim, StartDate, EndDate, false);
}

bool CheckArrOfTDDMinMaxKodePrimRec(std::span<const CustType::TDDMinMaxKodePrimRec> Arr,
                                    const QString& GoodKod, TDateTime aDate, QString& SubstCode,
                                    QString& SubstTnved, QString& Prim, QString& StartDate,
                                    QString& EndDate) {
    const Fixture f(Arr);
    return withChain(f.rows, GoodKod, aDate, SubstCode, SubstTnved, Prim, StartDate, EndDate, false);
}

bool CheckArrOfTDDMinMaxKodePrimFlagRec(std::span<const CustType::TDDMinMaxKodePrimFlagRec> Arr,
                                        const QString& GoodKod, TDateTime aDate, QString& SubstCode,
                                        QString& SubstTnved, QString& Prim, QString& StartDate,
                                        QString& EndDate, QString& Flag) {
    const Fixture f(Arr);
    return flagWithChain(f.rows, GoodKod, aDate, SubstCode, SubstTnved, Prim, StartDate, EndDate, Flag,
                         false);
}

} // namespace SotFun
