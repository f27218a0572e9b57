#include "acts/ActTemplate.h"

#include "acts/ActData.h"
#include "acts/FlagText.h"
#include "acts/SotFunMatchers.h"
#include "acts/TableReads.h"
#include "foundation/CustVars.h"
#include "foundation/ptDateFun.h"
#include "foundation/ptHtmlFun.h"
#include "foundation/ptStrFun.h"

#include <QVarLengthArray>

#include <algorithm>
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

namespace {
int unreadScopes = 0;
} // namespace

UnreadTextScope::UnreadTextScope() {
    ++unreadScopes;
}

UnreadTextScope::~UnreadTextScope() {
    --unreadScopes;
}

QString TextByForm(const QString& html, CustType::TTypeGoodInfoString form) {
    if (unreadScopes > 0)
        return {};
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

const LayoutItem kDefaultLayout[] = {
    {Slot::LeadIn, {}}, {Slot::Subst, {}}, {Slot::Notes, {}}, {Slot::Text, {}}};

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

QString BuildText(const MemberDescriptor& d, std::span<const LayoutItem> layout, const QString& text,
                  const CheckOut& out, const QString& tail) {
    if (layout.empty())
        layout = kDefaultLayout;
    // The pieces are gathered first, so that the text is allocated once at its length and each
    // piece copied once. The substitution prefix and the flag sentence are made at most once.
    QString subst;
    QString flag;
    bool substMade = false;
    bool flagMade = false;
    const auto prefix = [&]() -> const QString& {
        if (!substMade)
            subst = SubstPrefix(out);
        substMade = true;
        return subst;
    };
    QVarLengthArray<QStringView, 32> parts;
    for (const LayoutItem& item : layout) {
        switch (item.Kind) {
        case Slot::LeadIn:
            parts.append(d.LeadIn);
            break;
        case Slot::Subst:
            parts.append(prefix());
            break;
        case Slot::SubstTrim: {
            QStringView p = prefix();
            if (p.endsWith(u' '))
                p.chop(1);
            parts.append(p);
            break;
        }
        case Slot::Notes:
            // "[" + notes + Closing when the notes are not empty after trimming.
            if (!emptyAfterTrim(out.Prim)) {
                parts.append(u"[");
                parts.append(out.Prim);
                parts.append(d.Closing);
            }
            break;
        case Slot::Prim:
            parts.append(out.Prim);
            break;
        case Slot::StartDate:
            parts.append(out.StartDate);
            break;
        case Slot::EndDate:
            parts.append(out.EndDate);
            break;
        case Slot::Flag:
            if (!flagMade)
                flag = flagSentence(d.Flags, out.Flag);
            flagMade = true;
            parts.append(flag);
            break;
        case Slot::Text:
            parts.append(text);
            break;
        case Slot::Literal:
            parts.append(item.Value);
            break;
        case Slot::Const:
            if (item.Const)
                parts.append(*item.Const);
            break;
        }
    }
    parts.append(tail);
    qsizetype length = 0;
    for (QStringView p : parts)
        length += p.size();
    QString s(length, Qt::Uninitialized);
    QChar* at = s.data();
    for (QStringView p : parts) {
        std::copy_n(p.data(), p.size(), at);
        at += p.size();
    }
    return s;
}

namespace {

// The rows of the table a member names, of each kind its matcher reads, resolved once per
// descriptor and again after a table's rows were replaced.
struct MemberRows {
    QString Table; // the name resolved
    MatcherKind Matcher = MatcherKind::Own;
    std::uint64_t Revision = 0;
    bool Read = false; // rows of a kind the matcher reads stand under the name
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
// and the rows of its table.
struct MemberPlan {
    WindowDays Check;
    WindowDays Builder;
    MemberRows Rows;
};

// The plan of a generated descriptor stands at the descriptor's place in AllMembers(); a descriptor
// of another origin (a test's own) has its plan by its address.
MemberPlan& planOf(const MemberDescriptor& d) {
    static const std::span<const MemberDescriptor> all = AllMembers();
    static std::vector<MemberPlan> generated(all.size());
    const std::less<const MemberDescriptor*> before;
    if (!before(&d, all.data()) && before(&d, all.data() + all.size()))
        return generated[std::size_t(&d - all.data())];
    static std::unordered_map<const MemberDescriptor*, MemberPlan> others;
    return others[&d];
}

const MemberRows& rowsOf(MemberRows& m, const MemberDescriptor& d) {
    if (m.Revision != TableRevision() || m.Matcher != d.Matcher || !sameText(m.Table, d.Table))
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
    const TDateTime date = CustVars::DateOfCalc;
    if (!inWindow(planOf(d).Builder, d.BuilderWindow, date))
        return {};
    CheckOut out;
    if (!check || !check(date, ctx.GoodKod, out))
        return {};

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
    QString s = BuildText(d, layout, *text, out, after);
    auto& list = CustVars::ArrTnvedCodeInfoRec;
    if (adjust) {
        CustType::TTnvedCodeInfoRec rec = MakeRecord(*record, ctx.GoodKod);
        rec.PayNoSet = *payNoSet;
        adjust(ctx, out, s, rec);
        QString result = TextByForm(s, ctx.TypeRetInfo);
        rec.InfoStr = std::move(s);
        list.push_back(std::move(rec));
        return result;
    }
    // Without a departure the record is made in its place in the list.
    QString result = TextByForm(s, ctx.TypeRetInfo);
    recordFields(*record, *payNoSet, ctx.GoodKod, std::move(s),
                 [&list](auto&&... f) { list.emplace_back(std::forward<decltype(f)>(f)...); });
    return result;
}

bool RunTableCheck(const MemberDescriptor& d, TDateTime CDate, const QString& GoodKod, CheckOut& out) {
    for (QString* t : {&out.SubstCode, &out.SubstTnved, &out.Prim, &out.StartDate, &out.EndDate, &out.Flag})
        t->clear();
    MemberPlan& plan = planOf(d);
    if (!inWindow(plan.Check, d.CheckWindow, CDate))
        return false;
    if (!d.Exclude.empty() && SotFun::Excluded(d.Exclude, GoodKod, CDate))
        return false;
    const MemberRows& m = rowsOf(plan.Rows, d);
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
