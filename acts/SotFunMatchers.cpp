#include "acts/SotFunMatchers.h"

#include "acts/ActData.h"
#include "acts/SubstChain.h"
#include "acts/TableReads.h"
#include "foundation/CalcContext.h"
#include "tables/TableRecords.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace SotFun {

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

// The notes of a scan's applying rows, viewed where their rows keep them: the text is made once at
// its length after the scan, and not at all when the text it would replace holds it already.
class NoteViews {
public:
    void clear() { views_.clear(); }
    void add(QStringView note) { views_.push_back(note); }
    // Each note followed by ", ".
    qsizetype length() const {
        qsizetype n = 0;
        for (QStringView v : views_)
            n += v.size() + 2;
        return n;
    }
    bool heldBy(QStringView text) const {
        if (text.size() != length())
            return false;
        for (QStringView v : views_) {
            if (text.first(v.size()) != v || text.sliced(v.size(), 2) != kSeparator)
                return false;
            text = text.sliced(v.size() + 2);
        }
        return true;
    }
    // The same notes at the same places as views (taken from the same rows).
    bool sameViews(const std::vector<QStringView>& views) const {
        return views.size() == views_.size() &&
               std::equal(views.begin(), views.end(), views_.begin(), [](QStringView a, QStringView b) {
                   return a.data() == b.data() && a.size() == b.size();
               });
    }
    const std::vector<QStringView>& views() const { return views_; }
    // Text gets the notes; it is kept when it holds them already.
    void writeTo(QString& text) const {
        if (heldBy(text))
            return;
        text = QString(length(), Qt::Uninitialized);
        QChar* at = text.data();
        for (QStringView v : views_) {
            at = std::copy_n(v.data(), v.size(), at);
            *at++ = kSeparator[0];
            *at++ = kSeparator[1];
        }
    }

private:
    static constexpr QStringView kSeparator = u", ";
    std::vector<QStringView> views_;
};

// One pass over the rows: the notes of the applying rows go to notes; the last applying row, or
// nullptr.
template <class Row>
const Row* lastApplying(std::span<const Row> arr, QStringView code, TDateTime d, NoteViews& notes) {
    const Row* last = nullptr;
    notes.clear();
    for (const Row& r : arr) {
        if (!rowApplies(r, code, d))
            continue;
        last = &r;
        if (!r.Prim.isEmpty())
            notes.add(r.Prim);
    }
    return last;
}

// Text is made to read view: kept when it already does, so a text asked again is not made again.
void keepOrAssign(QString& text, QStringView view) {
    if (text.size() != view.size() || QStringView(text) != view)
        text = view.toString();
}

// The dates (and flag) of the applying row are made once, from the last one.
template <class Row>
bool scan(std::span<const Row> arr, const QString& code, TDateTime d, QString& Prim, QString& StartDate,
          QString& EndDate, QString* Flag) {
    NoteViews notes;
    const Row* last = lastApplying(arr, code, d, notes);
    notes.writeTo(Prim);
    if (!last)
        return false;
    keepOrAssign(StartDate, last->SDate.Text);
    keepOrAssign(EndDate, last->EDate.Text);
    if constexpr (requires { last->Flag; }) {
        if (Flag)
            keepOrAssign(*Flag, last->Flag);
    }
    return true;
}

// The answers of whole-table scans while a calculation session lives, by table rows, code and day, in an
// open-addressing array kept between runs: a run marks its answers with its own number, so the
// array is neither freed nor emptied, and an answer's texts are made again only when they differ
// from those the slot held (the same table asked about the same code gives the same texts).
struct ScanAnswer {
    std::uint64_t Run = 0; // the run that made it; 0: never
    const void* Rows = nullptr;
    std::size_t Size = 0;
    int Code = 0; // index into Memo::Codes
    TDateTime Day = 0;
    bool Found = false;
    QString Prim, StartDate, EndDate, Flag;
    // The row the dates (and flag) were made from, and the table revision then: the same row of the
    // same rows has the same texts.
    const void* DatesFrom = nullptr;
    std::uint64_t DatesRevision = 0;
};

struct Memo {
    std::uint64_t Epoch = 0; // the session whose answers it holds
    std::uint64_t Run = 0;
    std::vector<ScanAnswer> Scans = std::vector<ScanAnswer>(1024); // a power of two
    std::size_t Used = 0;                                          // answers of this run
    std::vector<QString> Codes;                                    // the codes asked in this run
    std::map<QString, ChainWalk> Walks;                            // by the code asked about
    NoteViews Notes;                                               // scratch for a scan's notes

    // Starts the answers of a new run.
    void begin() {
        ++Run;
        Used = 0;
        Codes.clear();
        Walks.clear();
    }
    int codeIndex(const QString& code) {
        // The same text is mostly asked again: its place is compared before its characters.
        for (std::size_t i = 0; i < Codes.size(); ++i)
            if (Codes[i].constData() == code.constData() && Codes[i].size() == code.size())
                return int(i);
        for (std::size_t i = 0; i < Codes.size(); ++i)
            if (Codes[i] == code)
                return int(i);
        Codes.push_back(code);
        return int(Codes.size() - 1);
    }
    static std::size_t hash(const void* rows, int code) {
        return (std::size_t(reinterpret_cast<std::uintptr_t>(rows)) >> 4) * 0x9E3779B97F4A7C15ull +
               std::size_t(code) * 0xC2B2AE3D27D4EB4Full;
    }
    // The slot of the key: its answer of this run, or a free slot (Run differs) to fill.
    ScanAnswer& slot(const void* rows, std::size_t size, int code, TDateTime day) {
        if (2 * (Used + 1) > Scans.size())
            grow();
        const std::size_t mask = Scans.size() - 1;
        for (std::size_t i = hash(rows, code) & mask;; i = (i + 1) & mask) {
            ScanAnswer& a = Scans[i];
            if (a.Run != Run)
                return a;
            if (a.Rows == rows && a.Size == size && a.Code == code && a.Day == day)
                return a;
        }
    }
    void grow() {
        std::vector<ScanAnswer> old(Scans.size() * 2);
        old.swap(Scans);
        const std::size_t mask = Scans.size() - 1;
        for (ScanAnswer& a : old) {
            if (a.Run != Run)
                continue;
            std::size_t i = hash(a.Rows, a.Code) & mask;
            while (Scans[i].Run == Run)
                i = (i + 1) & mask;
            Scans[i] = std::move(a);
        }
    }
};
// The memo of the session that lives, its answers begun anew for every session; none outside one.
// The array is kept between sessions.
Memo* sessionMemo() {
    const std::uint64_t epoch = CalcContext::MemoEpoch();
    if (epoch == 0)
        return nullptr;
    static Memo m;
    if (m.Epoch != epoch) {
        m.Epoch = epoch;
        m.begin();
    }
    return &m;
}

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

// The chain walk of a code, made once per session.
const ChainWalk& chainWalk(const QString& GoodKod, bool useMemo, ChainWalk& local) {
    Memo* memo = useMemo ? sessionMemo() : nullptr;
    if (!memo) {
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
    Memo* memo = useMemo ? sessionMemo() : nullptr;
    if (!memo)
        return scan(arr, code, d, Prim, StartDate, EndDate, Flag);
    const int codeIndex = memo->codeIndex(code);
    ScanAnswer& a = memo->slot(arr.data(), arr.size(), codeIndex, d);
    if (a.Run != memo->Run) {
        a.Run = memo->Run;
        a.Rows = arr.data();
        a.Size = arr.size();
        a.Code = codeIndex;
        a.Day = d;
        ++memo->Used;
        // Every text is kept when it did not change.
        const Row* last = lastApplying(arr, code, d, memo->Notes);
        a.Found = last != nullptr;
        memo->Notes.writeTo(a.Prim);
        if (last && (a.DatesFrom != last || a.DatesRevision != acts::TableRevision())) {
            keepOrAssign(a.StartDate, last->SDate.Text);
            keepOrAssign(a.EndDate, last->EDate.Text);
            if constexpr (requires { last->Flag; })
                keepOrAssign(a.Flag, last->Flag);
            a.DatesFrom = last;
            a.DatesRevision = acts::TableRevision();
        }
    }
    // Shared copies, moved in (no out-of-line assignment).
    Prim = QString(a.Prim);
    if (a.Found) {
        StartDate = QString(a.StartDate);
        EndDate = QString(a.EndDate);
        if (Flag)
            *Flag = QString(a.Flag);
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

struct RunScanner::Scratch {
    NoteViews Views;
};

RunScanner::RunScanner(const QString& GoodKod, TDateTime aDate)
    : code_(GoodKod), day_(aDate), notes_(std::make_unique<Scratch>()) {}
RunScanner::~RunScanner() = default;

const ChainWalk& RunScanner::walk() {
    if (!walk_) {
        ChainWalk local;
        walk_ = std::make_unique<ChainWalk>(chainWalk(code_, true, local));
    }
    return *walk_;
}

namespace {

// A hit of a run's scan: the outputs of the matchers after a hit, each text kept when it already
// reads what it must (a table's answer is kept from run to run).
template <class Row>
bool runHit(const Row* last, const NoteViews& notes, const ChainStep* step, RunAnswer& a) {
    if (!last)
        return false;
    acts::CheckOut& o = a.Out;
    const std::uint64_t revision = acts::TableRevision();
    // The notes of the same rows of the same table are the notes written last time.
    if (a.NotesRevision != revision || !notes.sameViews(a.NotesFrom)) {
        notes.writeTo(o.Prim);
        a.NotesFrom = notes.views();
        a.NotesRevision = revision;
    }
    // The same row of the same rows has the same dates and flag.
    if (a.DatesFrom != last || a.DatesRevision != revision) {
        keepOrAssign(o.StartDate, last->SDate.Text);
        keepOrAssign(o.EndDate, last->EDate.Text);
        if constexpr (requires { last->Flag; })
            keepOrAssign(o.Flag, last->Flag);
        else
            o.Flag.clear();
        a.DatesFrom = last;
        a.DatesRevision = revision;
    }
    if (step) {
        keepOrAssign(o.SubstCode, step->Code);
        keepOrAssign(o.SubstTnved, *step->Edition);
    } else {
        o.SubstCode.clear();
        o.SubstTnved.clear();
    }
    return true;
}

// The code, then (when steps is given) the chain's codes in order until one hits.
template <class Row, class Steps>
bool scanWithChain(std::span<const Row> Arr, const QString& code, TDateTime day, NoteViews& notes,
                   Steps&& steps, RunAnswer& o) {
    if (runHit(lastApplying(Arr, code, day, notes), notes, nullptr, o))
        return true;
    if constexpr (!std::is_same_v<std::decay_t<Steps>, std::nullptr_t>) {
        for (const ChainStep& step : steps())
            if (runHit(lastApplying(Arr, step.Code, day, notes), notes, &step, o))
                return true;
    }
    return false;
}

} // namespace

bool RunScanner::Fallback(acts::TActTable Arr, RunAnswer& o) {
    return scanWithChain(
        Arr, code_, day_, notes_->Views,
        [this]() -> const std::vector<ChainStep>& { return walk().Fallback; }, o);
}

bool RunScanner::Exact(acts::TActTable Arr, RunAnswer& o) {
    return scanWithChain(Arr, code_, day_, notes_->Views, nullptr, o);
}

bool RunScanner::Flag(acts::TActFlagTable Arr, RunAnswer& o) {
    return scanWithChain(
        Arr, code_, day_, notes_->Views, [this]() -> const std::vector<ChainStep>& { return walk().Flag; },
        o);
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
