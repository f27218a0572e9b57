#include "acts/ActTemplate.h"

#include "acts/ActData.h"
#include "acts/FlagText.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CustVars.h"
#include "foundation/ptDateFun.h"
#include "foundation/ptHtmlFun.h"
#include "foundation/ptStrFun.h"

#include <algorithm>

namespace acts {

bool InWindow(const DateWindow& w, TDateTime d) {
    TDateTime bound = 0;
    if (!w.From.isEmpty() && SysUtils::TryStrToDate(w.From, bound) && d < bound)
        return false;
    if (!w.Before.isEmpty() && SysUtils::TryStrToDate(w.Before, bound) && d >= bound)
        return false;
    return true;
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

CustType::TTnvedCodeInfoRec MakeRecord(const RecordConst& rc, const QString& GoodKod) {
    CustType::TTnvedCodeInfoRec r;
    r.Kod = rc.KodLeftEmpty ? QString() : GoodKod;
    r.RegimTypeSet = rc.RegimTypeSet;
    r.SpecialTypeSet = rc.SpecialTypeSet;
    r.PayNoSet = rc.PayNoSet;
    r.DocType = rc.DocType;
    r.DocNo = rc.DocNo;
    r.DocDate = rc.DocDate;
    r.DocTitle = rc.DocTitle;
    r.MuNo = rc.MuNo;
    r.MuDate = rc.MuDate;
    r.DocBaseType = rc.DocBaseType;
    r.DocBaseNo = rc.DocBaseNo;
    r.DocBaseDate = rc.DocBaseDate;
    r.DocBaseTitle = rc.DocBaseTitle;
    r.DocRef = rc.DocRef;
    r.DocBaseRef = rc.DocBaseRef;
    r.G44DocName = rc.G44DocName;
    return r;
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
    QString s;
    // One allocation for the finding: the fixed parts, the notes, the substitution prefix (under
    // 128 characters with its code and name) and the tail.
    s.reserve(d.LeadIn.size() + text.size() + out.Prim.size() + d.Closing.size() + out.SubstTnved.size() +
              tail.size() + 128);
    for (const LayoutItem& item : layout) {
        switch (item.Kind) {
        case Slot::LeadIn:
            s += d.LeadIn;
            break;
        case Slot::Subst:
            s += SubstPrefix(out);
            break;
        case Slot::SubstTrim: {
            QString p = SubstPrefix(out);
            if (p.endsWith(u' '))
                p.chop(1);
            s += p;
            break;
        }
        case Slot::Notes:
            // "[" + notes + Closing when the notes are not empty after trimming, appended in place.
            if (!emptyAfterTrim(out.Prim)) {
                s += u'[';
                s += out.Prim;
                s += d.Closing;
            }
            break;
        case Slot::Prim:
            s += out.Prim;
            break;
        case Slot::StartDate:
            s += out.StartDate;
            break;
        case Slot::EndDate:
            s += out.EndDate;
            break;
        case Slot::Flag:
            s += flagSentence(d.Flags, out.Flag);
            break;
        case Slot::Text:
            s += text;
            break;
        case Slot::Literal:
            s += item.Value;
            break;
        case Slot::Const:
            if (item.Const)
                s += *item.Const;
            break;
        }
    }
    s += tail;
    return s;
}

QString RunTemplate(const MemberDescriptor& d, const BuildContext& ctx, const CheckCall& check,
                    const Adjust& adjust) {
    const TDateTime date = CustVars::DateOfCalc;
    if (!InWindow(d.BuilderWindow, date))
        return {};
    CheckOut out;
    if (!check || !check(date, ctx.GoodKod, out))
        return {};

    // Variants in file order: later replacements win; the text is built once, after them all.
    CustType::TTnvedCodeInfoRec rec = MakeRecord(d.Record, ctx.GoodKod);
    std::span<const LayoutItem> layout = d.Layout;
    const QString* text = &d.Text;
    QString after;
    for (const RecordVariant& v : d.Variants) {
        if (!InWindow(v.Window, date))
            continue;
        if (v.ReplacesRecord)
            rec = MakeRecord(v.Record, ctx.GoodKod);
        if (v.ReplacesPayNoSet)
            rec.PayNoSet = v.PayNoSet;
        if (v.ReplacesText)
            text = &v.Text;
        if (v.ReplacesLayout)
            layout = v.Layout;
        after += v.TextAfter;
    }
    QString s = BuildText(d, layout, *text, out, after);
    if (adjust)
        adjust(ctx, out, s, rec);

    const QString result = TextByForm(s, ctx.TypeRetInfo);
    rec.InfoStr = s;
    CustVars::ArrTnvedCodeInfoRec.push_back(std::move(rec));
    return result;
}

bool RunTableCheck(const MemberDescriptor& d, TDateTime CDate, const QString& GoodKod, CheckOut& out) {
    out = CheckOut{};
    if (!InWindow(d.CheckWindow, CDate))
        return false;
    if (!d.Exclude.empty() && SotFun::Excluded(d.Exclude, GoodKod, CDate))
        return false;
    switch (d.Matcher) {
    case MatcherKind::Fallback:
        return SotFun::MatchFallback(DescribedTableRows<tables::TDDMinMaxKodePrimRec>(d.Table), GoodKod,
                                     CDate, out);
    case MatcherKind::Exact:
        return SotFun::MatchExact(DescribedTableRows<tables::TDDMinMaxKodePrimRec>(d.Table), GoodKod, CDate,
                                  out);
    case MatcherKind::Flag:
        return SotFun::MatchFlag(DescribedTableRows<tables::TDDMinMaxKodePrimFlagRec>(d.Table), GoodKod,
                                 CDate, out);
    case MatcherKind::First:
        return SotFun::MatchFirst(DescribedTableRows<tables::TDDMinMaxKodePrimRec>(d.Table), GoodKod, CDate,
                                  out) ||
               SotFun::MatchFirst(DescribedTableRows<tables::TRatePp393_12102022Rec>(d.Table), GoodKod, CDate,
                                  out) ||
               SotFun::MatchFirst(DescribedTableRows<tables::TRatePMVKVTO_03012025Rec>(d.Table), GoodKod,
                                  CDate, out);
    case MatcherKind::UndatedFirst:
        return SotFun::FirstRange(DescribedTableRows<tables::TMinMaxKodeRec>(d.Table), GoodKod) ||
               SotFun::FirstRange(DescribedTableRows<tables::TMinMaxKodePrimRec>(d.Table), GoodKod);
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
