#include "acts/ActTemplate.h"

#include "acts/ActData.h"
#include "acts/CopyChars.h"
#include "acts/FlagText.h"
#include "acts/SotFunMatchers.h"
#include "acts/TableReads.h"
#include "foundation/ptDateFun.h"
#include "foundation/ptHtmlFun.h"
#include "foundation/ptStrFun.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace acts {

namespace {

// The same text: shared data is compared by its place, other data by its characters.
bool sameText(const QString& a, const QString& b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// The days of a window's bounds: an empty or unreadable bound is open.
struct WindowDays {
    QString From, Before; // the texts the days were read from
    TDateTime FromDay = -std::numeric_limits<double>::infinity();
    TDateTime BeforeDay = std::numeric_limits<double>::infinity();
};

void readDays(const DateWindow& w, WindowDays& days) {
    days = WindowDays{w.From, w.Before};
    TDateTime bound = 0;
    if (!w.From.isEmpty() && SysUtils::TryStrToDate(w.From, bound))
        days.FromDay = bound;
    if (!w.Before.isEmpty() && SysUtils::TryStrToDate(w.Before, bound))
        days.BeforeDay = bound;
}

} // namespace

namespace {

// The days of a window kept in days, read again only when the texts at the window's place are no
// longer the ones read.
bool inWindow(WindowDays& days, const DateWindow& w, TDateTime d) {
    if (!sameText(days.From, w.From) || !sameText(days.Before, w.Before))
        readDays(w, days);
    return days.FromDay <= d && d < days.BeforeDay;
}

} // namespace

// Windows are constants of their members: their days are read once, by the window's place.
bool InWindow(const DateWindow& w, TDateTime d) {
    static std::unordered_map<const DateWindow*, WindowDays> read(1024);
    return inWindow(read[&w], w, d);
}

QString SubstPrefix(const CheckOut& out) {
    if (out.SubstCode.isEmpty())
        return {};
    return QStringLiteral("(через код соответствия <b>") + ptStrFun::FormatTNVEDKod(out.SubstCode) +
           QStringLiteral("</b> ") + out.SubstTnved + QStringLiteral(") ");
}

QString TextByForm(const QString& html, const BuildContext& ctx) {
    return ctx.ListOnly ? QString() : TextByForm(html, ctx.TypeRetInfo);
}

QString TextByForm(const QString& html, CustType::TTypeGoodInfoString form) {
    switch (form) {
    case CustType::gisTextString:
        return ptHtmlFun::KordoHtmlToText(html);
    case CustType::gisHtmlString:
        return html;
    case CustType::gisNone:
    case CustType::gisGoodInfoTEdit:
        break;
    }
    return {};
}

namespace {

// Trim would leave nothing: every character is code 32 or below.
bool emptyAfterTrim(const QString& s) {
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() <= 32; });
}

QString flagSentence(const FlagText& f, const QString& flag) {
    if (f.Routine == QLatin1String("GetStrFromFlag"))
        return SotFun::GetStrFromFlag(flag);
    if (f.Routine == QLatin1String("GetStrFromFlag_ArrPkm43_30012021"))
        return SotFun::GetStrFromFlag_ArrPkm43_30012021(flag);
    for (const FlagSentence& s : f.Map)
        if (s.Flag == flag)
            return s.Sentence;
    return f.Other;
}

} // namespace

namespace {

// The pieces of a finding's text, and the texts made for them (the substitution prefix and the
// flag sentence, each made at most once) that the pieces may view. Empty pieces are left out, and
// the length is summed as the pieces come.
struct TextParts {
    qsizetype Length = 0;
    QString Subst;
    QString Flag;
    void add(QStringView p) {
        if (p.isEmpty())
            return;
        if (count_ < kInline)
            inline_[count_++] = p;
        else
            addMore(p);
        Length += p.size();
    }
    qsizetype length() const { return Length; }
    void copyTo(QChar* at) const {
        for (int i = 0; i < count_; ++i)
            at = CopyChars(inline_[i], at);
        for (QStringView p : more_)
            at = CopyChars(p, at);
    }

private:
    Q_NEVER_INLINE void addMore(QStringView p) { more_.push_back(p); }

    // The pieces in order: the first ones in place (a layout has a few), any further ones after.
    static constexpr int kInline = 24;
    struct View {
        const QChar* Data;
        qsizetype Size;
        View& operator=(QStringView v) {
            Data = v.data();
            Size = v.size();
            return *this;
        }
        operator QStringView() const { return {Data, Size}; }
    };
    View inline_[kInline]; // only the first count_ are set
    int count_ = 0;
    std::vector<QStringView> more_;
};

// The pieces of a finding's text in the default layout, of most members: lead-in, substitution
// prefix, notes, text, and then the tail.
struct DefaultPieces {
    const MemberDescriptor& D;
    const QString& Text;
    const CheckOut& Out;
    const QString& Tail;
    QString Subst;
    bool Notes;
    DefaultPieces(const MemberDescriptor& d, const QString& text, const CheckOut& out, const QString& tail)
        : D(d), Text(text), Out(out), Tail(tail),
          Subst(out.SubstCode.isEmpty() ? QString() : SubstPrefix(out)), Notes(!emptyAfterTrim(out.Prim)) {}
    // Calls put with each piece in order.
    template <class Put> void each(Put&& put) const {
        put(D.LeadIn);
        put(Subst);
        if (Notes) {
            // "[" + notes + Closing when the notes are not empty after trimming.
            put(QStringView(u"["));
            put(Out.Prim);
            put(D.Closing);
        }
        put(Text);
        put(Tail);
    }
};

void gatherParts(const MemberDescriptor& d, std::span<const LayoutItem> layout, const QString& text,
                 const CheckOut& out, const QString& tail, TextParts& t) {
    if (layout.empty()) {
        const DefaultPieces pieces(d, text, out, tail);
        t.Subst = pieces.Subst; // keeps the prefix the pieces view
        pieces.each([&t](QStringView p) { t.add(p); });
        return;
    }
    bool substMade = out.SubstCode.isEmpty(); // no code of an earlier edition: no prefix
    bool flagMade = false;
    const auto prefix = [&]() -> const QString& {
        if (!substMade)
            t.Subst = SubstPrefix(out);
        substMade = true;
        return t.Subst;
    };
    for (const LayoutItem& item : layout) {
        switch (item.Kind) {
        case Slot::LeadIn:
            t.add(d.LeadIn);
            break;
        case Slot::Subst:
            t.add(prefix());
            break;
        case Slot::SubstTrim: {
            QStringView p = prefix();
            if (p.endsWith(u' '))
                p.chop(1);
            t.add(p);
            break;
        }
        case Slot::Notes:
            // "[" + notes + Closing when the notes are not empty after trimming.
            if (!emptyAfterTrim(out.Prim)) {
                t.add(u"[");
                t.add(out.Prim);
                t.add(d.Closing);
            }
            break;
        case Slot::Prim:
            t.add(out.Prim);
            break;
        case Slot::StartDate:
            t.add(out.StartDate);
            break;
        case Slot::EndDate:
            t.add(out.EndDate);
            break;
        case Slot::Flag:
            if (!flagMade)
                t.Flag = flagSentence(d.Flags, out.Flag);
            flagMade = true;
            t.add(t.Flag);
            break;
        case Slot::Text:
            t.add(text);
            break;
        case Slot::Literal:
            t.add(item.Value);
            break;
        case Slot::Const:
            if (item.Const)
                t.add(*item.Const);
            break;
        }
    }
    t.add(tail);
}

// The findings' texts of the template, stored one after another in a few blocks, each followed by
// the terminating zero every text carries; a finding's text is a text of its own over its place in
// a block, sharing the block. A block that no text uses any more (the act lists of earlier runs
// were dropped) is written again from its start, so that runs allocate nothing for their texts;
// only when every block is in use is one made anew, and the texts that use the block it replaces
// keep that one alive.
class FindingTexts {
public:
    // A text of n characters, which write(at) writes.
    template <class Write> QString add(qsizetype n, Write&& write) {
        if (n == 0)
            return {};
        if (!fits(blocks[current], n))
            pick(n);
        QStringPrivate& w = blocks[current].data_ptr();
        QChar* at = reinterpret_cast<QChar*>(w.data() + w.size);
        write(at);
        at[n] = QChar(0);
        QStringPrivate piece(w); // the block gains one reference
        piece.setBegin(w.data() + w.size);
        piece.size = n;
        w.size += n + 1;
        return QString(std::move(piece));
    }

private:
    static constexpr qsizetype kSize = 24 * 1024; // characters: a block stays among the heap's small blocks

    static bool fits(QString& block, qsizetype n) {
        QStringPrivate& b = block.data_ptr();
        return b.d_ptr() && b.freeSpaceAtEnd() > n;
    }
    void pick(qsizetype n) {
        for (std::size_t i = 1; i <= blocks.size(); ++i) {
            const std::size_t j = (current + i) % blocks.size();
            QStringPrivate& b = blocks[j].data_ptr();
            if (!b.d_ptr() || b.isShared())
                continue;
            b.size = 0;
            if (fits(blocks[j], n)) {
                current = j;
                return;
            }
        }
        const qsizetype size = std::max(n + 1, kSize);
        current = (current + 1) % blocks.size();
        blocks[current] = QString(size, Qt::Uninitialized);
        blocks[current].data_ptr().size = 0;
    }

    std::array<QString, 3> blocks;
    std::size_t current = 0;
};

} // namespace

QString BuildText(const MemberDescriptor& d, std::span<const LayoutItem> layout, const QString& text,
                  const CheckOut& out, const QString& tail) {
    // The pieces are gathered first, so that the text is allocated once at its length and each
    // piece copied once.
    TextParts t;
    gatherParts(d, layout, text, out, tail, t);
    QString s(t.length(), Qt::Uninitialized);
    t.copyTo(s.data());
    return s;
}

namespace {

// The rows of the table a member names, of each kind its matcher reads, resolved once per
// descriptor and again after a table's rows were replaced.
struct MemberRows {
    QString Table; // the name resolved
    MatcherKind Matcher = MatcherKind::Own;
    std::uint64_t Revision = ~std::uint64_t(0); // none: not resolved yet
    bool Read = false;                          // rows of a kind the matcher reads stand under the name
    TActTable Dated;
    TActFlagTable Flag;
    std::span<const tables::TRatePp393_12102022Rec> Pp393;
    std::span<const tables::TRatePMVKVTO_03012025Rec> Mkrvto;
    std::span<const tables::TMinMaxKodeRec> Codes;
    std::span<const tables::TMinMaxKodePrimRec> CodesPrim;
};

template <class Row> bool holds(const QString& name) {
    const tables::TableInfo* t = tables::FindTable(name);
    return t && t->RowKind == Row::kKind;
}

template <class Row> std::span<const Row> resolve(const QString& name, bool& read) {
    const std::span<const Row> rows = DescribedTableRows<Row>(name);
    read = read || !rows.empty() || holds<Row>(name);
    return rows;
}

void resolveRows(const MemberDescriptor& d, MemberRows& m) {
    m = MemberRows{d.Table, d.Matcher, TableRevision()};
    switch (d.Matcher) {
    case MatcherKind::Fallback:
    case MatcherKind::Exact:
        m.Dated = resolve<tables::TDDMinMaxKodePrimRec>(d.Table, m.Read);
        break;
    case MatcherKind::Flag:
        m.Flag = resolve<tables::TDDMinMaxKodePrimFlagRec>(d.Table, m.Read);
        break;
    case MatcherKind::First:
        m.Dated = resolve<tables::TDDMinMaxKodePrimRec>(d.Table, m.Read);
        m.Pp393 = resolve<tables::TRatePp393_12102022Rec>(d.Table, m.Read);
        m.Mkrvto = resolve<tables::TRatePMVKVTO_03012025Rec>(d.Table, m.Read);
        break;
    case MatcherKind::UndatedFirst:
        m.Codes = resolve<tables::TMinMaxKodeRec>(d.Table, m.Read);
        m.CodesPrim = resolve<tables::TMinMaxKodePrimRec>(d.Table, m.Read);
        break;
    case MatcherKind::Codes:
    case MatcherKind::Prefixes:
    case MatcherKind::Own:
        break;
    }
}

// What the runs of one member read of it, resolved once: the days of its check and builder windows
// and the rows of its table. A generated descriptor never changes, so its plan is checked against
// the table revision only; a descriptor of another origin (a test's own) may be changed in place,
// so its texts are compared again on every run.
struct MemberPlan {
    WindowDays Check;
    WindowDays Builder;
    MemberRows Rows;
    bool Fixed = false;       // a generated descriptor
    bool WindowsRead = false; // Fixed: Check and Builder hold the days of its windows
};

// The plan of a generated descriptor stands at the descriptor's place in AllMembers(); a descriptor
// of another origin has its plan by its address.
MemberPlan& planOf(const MemberDescriptor& d) {
    static const std::span<const MemberDescriptor> all = AllMembers();
    static std::vector<MemberPlan> generated = [] {
        std::vector<MemberPlan> plans(all.size());
        for (MemberPlan& p : plans)
            p.Fixed = true;
        return plans;
    }();
    const std::less<const MemberDescriptor*> before;
    if (!before(&d, all.data()) && before(&d, all.data() + all.size()))
        return generated[std::size_t(&d - all.data())];
    static std::unordered_map<const MemberDescriptor*, MemberPlan> others;
    return others[&d];
}

void readWindows(MemberPlan& p, const MemberDescriptor& d) {
    readDays(d.CheckWindow, p.Check);
    readDays(d.BuilderWindow, p.Builder);
    p.WindowsRead = true;
}

// Whether date lies inside one of the member's windows (days: its days in the plan, window: the
// window in the descriptor).
bool windowHolds(MemberPlan& p, WindowDays MemberPlan::*days, const DateWindow& window,
                 const MemberDescriptor& d, TDateTime date) {
    if (!p.Fixed)
        return inWindow(p.*days, window, date);
    if (!p.WindowsRead)
        readWindows(p, d);
    return (p.*days).FromDay <= date && date < (p.*days).BeforeDay;
}

const MemberRows& rowsOf(MemberPlan& p, const MemberDescriptor& d) {
    MemberRows& m = p.Rows;
    if (m.Revision != TableRevision() ||
        (!p.Fixed && (m.Matcher != d.Matcher || !sameText(m.Table, d.Table))))
        resolveRows(d, m);
    return m;
}

// Calls make with the fields of the record of a finding, in the record's order, up to G44DocName.
template <class Make>
decltype(auto) recordFields(const RecordConst& rc, const CustType::TPayNoSet& payNoSet,
                            const QString& GoodKod, QString info, Make&& make) {
    return make(rc.KodLeftEmpty ? QString() : GoodKod, rc.RegimTypeSet, rc.SpecialTypeSet, payNoSet,
                rc.DocType, rc.DocNo, rc.DocDate, rc.DocTitle, rc.MuNo, rc.MuDate, rc.DocBaseType,
                rc.DocBaseNo, rc.DocBaseDate, rc.DocBaseTitle, rc.DocRef, rc.DocBaseRef, std::move(info),
                rc.G44DocName);
}

} // namespace

CustType::TTnvedCodeInfoRec MakeRecord(const RecordConst& rc, const QString& GoodKod) {
    return recordFields(rc, rc.PayNoSet, GoodKod, {}, [](auto&&... f) {
        return CustType::TTnvedCodeInfoRec{std::forward<decltype(f)>(f)...};
    });
}

QString RunTemplate(const MemberDescriptor& d, const BuildContext& ctx, const CheckCall& check,
                    const Adjust& adjust) {
    const TDateTime date = ctx.Date;
    if (!windowHolds(planOf(d), &MemberPlan::Builder, d.BuilderWindow, d, date))
        return {};
    CheckOut out;
    if (!check || !check(date, ctx.GoodKod, out))
        return {};
    return BuildFinding(d, ctx, out, adjust);
}

QString BuildFinding(const MemberDescriptor& d, const BuildContext& ctx, const CheckOut& out,
                     const Adjust& adjust) {
    const TDateTime date = ctx.Date;
    // Variants in file order: later replacements win; the record is made and the text built once,
    // after them all.
    const RecordConst* record = &d.Record;
    const CustType::TPayNoSet* payNoSet = &d.Record.PayNoSet;
    std::span<const LayoutItem> layout = d.Layout;
    const QString* text = &d.Text;
    QString after;
    for (const RecordVariant& v : d.Variants) {
        if (!InWindow(v.Window, date))
            continue;
        if (v.ReplacesRecord) {
            record = &v.Record;
            payNoSet = &v.Record.PayNoSet;
        }
        if (v.ReplacesPayNoSet)
            payNoSet = &v.PayNoSet;
        if (v.ReplacesText)
            text = &v.Text;
        if (v.ReplacesLayout)
            layout = v.Layout;
        after += v.TextAfter;
    }
    if (adjust) {
        QString s = BuildText(d, layout, *text, out, after);
        CustType::TTnvedCodeInfoRec rec = MakeRecord(*record, ctx.GoodKod);
        rec.PayNoSet = *payNoSet;
        adjust(ctx, out, s, rec);
        QString result = TextByForm(s, ctx);
        rec.InfoStr = std::move(s);
        ctx.AddAct(std::move(rec));
        return result;
    }
    // Without a departure the text is kept among the findings' texts and the record is made in its
    // place in the list.
    static FindingTexts texts;
    QString s;
    if (layout.empty()) {
        // The default layout: its pieces are summed, then copied, where they stand.
        const DefaultPieces pieces(d, *text, out, after);
        qsizetype n = 0;
        pieces.each([&n](QStringView p) { n += p.size(); });
        s = texts.add(n,
                      [&pieces](QChar* at) { pieces.each([&at](QStringView p) { at = CopyChars(p, at); }); });
    } else {
        TextParts parts;
        gatherParts(d, layout, *text, out, after, parts);
        s = texts.add(parts.length(), [&parts](QChar* at) { parts.copyTo(at); });
    }
    QString result;
    if (!ctx.ListOnly)
        result = ctx.TypeRetInfo == CustType::gisHtmlString ? s : TextByForm(s, ctx.TypeRetInfo);
    // A run's list gets the record made in its place.
    if (ctx.Acts)
        recordFields(*record, *payNoSet, ctx.GoodKod, std::move(s),
                     [&ctx](auto&&... f) { ctx.Acts->emplace_back(std::forward<decltype(f)>(f)...); });
    else
        ctx.AddAct(recordFields(*record, *payNoSet, ctx.GoodKod, std::move(s), [](auto&&... f) {
            return CustType::TTnvedCodeInfoRec{std::forward<decltype(f)>(f)...};
        }));
    return result;
}

bool TableCheckReads(const MemberDescriptor& d, TDateTime date, MemberTableRows& rows) {
    MemberPlan& plan = planOf(d);
    if (!windowHolds(plan, &MemberPlan::Builder, d.BuilderWindow, d, date) ||
        !windowHolds(plan, &MemberPlan::Check, d.CheckWindow, d, date))
        return false;
    const MemberRows& m = rowsOf(plan, d);
    if (m.Read)
        NoteTableRead(d.Table);
    rows = {m.Dated, m.Flag, m.Read};
    return true;
}

bool GeneratedMember(const MemberDescriptor& d) {
    return planOf(d).Fixed;
}

bool RunTableCheck(const MemberDescriptor& d, TDateTime CDate, const QString& GoodKod, CheckOut& out) {
    for (QString* t : {&out.SubstCode, &out.SubstTnved, &out.Prim, &out.StartDate, &out.EndDate, &out.Flag})
        t->clear();
    MemberPlan& plan = planOf(d);
    if (!windowHolds(plan, &MemberPlan::Check, d.CheckWindow, d, CDate))
        return false;
    if (!d.Exclude.empty() && SotFun::Excluded(d.Exclude, GoodKod, CDate))
        return false;
    const MemberRows& m = rowsOf(plan, d);
    if (m.Read)
        NoteTableRead(d.Table);
    switch (d.Matcher) {
    case MatcherKind::Fallback:
        return SotFun::MatchFallback(m.Dated, GoodKod, CDate, out);
    case MatcherKind::Exact:
        return SotFun::MatchExact(m.Dated, GoodKod, CDate, out);
    case MatcherKind::Flag:
        return SotFun::MatchFlag(m.Flag, GoodKod, CDate, out);
    case MatcherKind::First:
        return SotFun::MatchFirst(m.Dated, GoodKod, CDate, out) ||
               SotFun::MatchFirst(m.Pp393, GoodKod, CDate, out) ||
               SotFun::MatchFirst(m.Mkrvto, GoodKod, CDate, out);
    case MatcherKind::UndatedFirst:
        return SotFun::FirstRange(m.Codes, GoodKod) || SotFun::FirstRange(m.CodesPrim, GoodKod);
    case MatcherKind::Codes:
        return SotFun::InCodes(d.Codes, GoodKod);
    case MatcherKind::Prefixes:
        return SotFun::HasPrefix(d.Prefixes, GoodKod);
    case MatcherKind::Own:
        break;
    }
    return false;
}

} // namespace acts
