#include "acts/ActTemplate.h"

#include "acts/ActData.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CustVars.h"
#include "foundation/ptDateFun.h"
#include "foundation/ptHtmlFun.h"
#include "foundation/ptStrFun.h"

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

QString RunTemplate(const MemberDescriptor& d, const BuildContext& ctx, const CheckCall& check,
                    const Adjust& adjust) {
    const TDateTime date = CustVars::DateOfCalc;
    if (!InWindow(d.BuilderWindow, date))
        return {};
    CheckOut out;
    if (!check || !check(date, ctx.GoodKod, out))
        return {};

    QString s = d.LeadIn + SubstPrefix(out) +
                ptStrFun::AddedBrasketsIfStringNotEmpty(out.Prim, QStringLiteral("["), d.Closing) + d.Text;
    CustType::TTnvedCodeInfoRec rec = MakeRecord(d.Record, ctx.GoodKod);
    for (const RecordVariant& v : d.Variants) {
        if (!InWindow(v.Window, date))
            continue;
        if (v.ReplacesRecord)
            rec = MakeRecord(v.Record, ctx.GoodKod);
        if (v.ReplacesPayNoSet)
            rec.PayNoSet = v.PayNoSet;
        s += v.TextAfter;
    }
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
    switch (d.Matcher) {
    case MatcherKind::Fallback:
        return SotFun::MatchFallback(DatedTable(d.Table), GoodKod, CDate, out);
    case MatcherKind::Exact:
        return SotFun::MatchExact(DatedTable(d.Table), GoodKod, CDate, out);
    case MatcherKind::Flag:
        return SotFun::MatchFlag(FlagTable(d.Table), GoodKod, CDate, out);
    case MatcherKind::Own:
        break;
    }
    return false;
}

} // namespace acts
