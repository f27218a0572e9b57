#include "tariff/goodscard/GoodInfoCard.h"

#include "acts/ActAggregator.h"
#include "acts/Acts1995_2014.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "foundation/ptStrFun.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffMainWindow.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/goodscard/CustFunGoodLines.h"
#include "tariff/goodscard/CustFunLawInfo.h"
#include "tariff/goodscard/CustFunLicense.h"
#include "tariff/goodscard/GoodInfoCardLines.h"
#include "tariff/rates/CustFunRateLines.h"
#include "tariff/rates/CustFunRates.h"

#include <exception>
#include <map>

using namespace CustType;

namespace GoodInfo {

namespace {

// The earlier-edition code of the import-duty line and the import levy: the user's choice among
// several candidates, else the card's code. With one candidate the card's own code stands, as the
// calculation from 01.06.2025 takes the duty of the entered code.
void chooseSubstCode(const TGoodInfoQuery& q) {
    CalcContext::SetSubstKod(q.Code);
    if (!CustFun::CheckSubstTnvedCode_2022_2025(CustVars::DateOfCalc, q.Code))
        return;
    if (CustVars::ArrPodstanovkaKodaRec.size() <= 1)
        return;
    CustFun::SelectSubstCode();
    if (!UGlVar::TnvedKodOld.isEmpty())
        CalcContext::SetSubstKod(UGlVar::TnvedKodOld);
}

void fillLines(const TGoodInfoQuery& q, TGoodInfoLines& lines) {
    const QString g1 = G1Name(q.Export);
    UGlVar::TnvedKodOld.clear();
    CustFun::GetAllSubstCodes(q.Code);
    // The lines read the act list only; the acts' joined text is the other-features page's own.
    CalcContext::SetActs(SotFun::CollectActList(RegimType(q.Export), q.Code, g1, q.TradeKod, q.OrKod,
                                                q.SendKod, gisHtmlString));
    chooseSubstCode(q);
    for (const TCardLine& line : CardLines()) {
        if (line.CaptionText)
            lines.*line.CaptionText = line.CaptionOf(q.Export).toString();
        lines.*line.Text = line.Build(q);
    }
}

} // namespace

QString G1Name(bool Export) {
    return Export ? QStringLiteral("ЭК") : QStringLiteral("ИМ");
}

QString G1FullName(bool Export) {
    return Export ? QStringLiteral("Экспорт") : QStringLiteral("Импорт");
}

TRegimType RegimType(bool Export) {
    return Export ? rgtExp : rgtImp;
}

bool FillGoodInfo(const TGoodInfoQuery& q, TGoodInfoLines& lines, QString* Failure) {
    // The refill's context becomes the card's once every step succeeded; the act lists, the lines'
    // own act checks (licences, certificates) and the rate lines scan each table once for the code.
    CalcContext::TSession refill(CalcContext::TSession::TEnd::Keep, q.Date, q.Code);
    TGoodInfoLines filled;
    try {
        fillLines(q, filled);
    } catch (const std::exception& e) {
        // The session puts the card's context back; the caller keeps its lines and says why.
        if (Failure)
            *Failure = QString::fromUtf8(e.what());
        return false;
    }
    lines = std::move(filled);
    refill.Commit();
    return true;
}

QStringList PageNames() {
    QStringList names;
    for (const TCardPage* p : CardPages())
        names << p->Name;
    return names;
}

std::optional<TGeneratedPage> GeneratedPageOf(const QString& name) {
    for (const TCardPage* p : CardPages())
        if (name == p->Name)
            return TGeneratedPage{*p->Global, false};
    if (name == RegisterAnswerPage || name.startsWith(RegisterAnswerFilePrefix))
        return TGeneratedPage{CustVars::ReestrTCInfoString, true};
    return std::nullopt;
}

std::optional<QString> BuildGoodInfoPage(const QString& PageName, const TGoodInfoQuery& q,
                                         const TGoodInfoLines& lines) {
    // A page of another code or date leaves the card's context as it was.
    const CalcContext::TSession page(CalcContext::TSession::TEnd::Restore, q.Date, q.Code);
    for (const TCardPage* p : CardPages())
        if (PageName == p->Name) {
            *p->Global = p->Build(q, lines);
            return *p->Global;
        }
    return std::nullopt;
}

QString BuildCodeListReport(const QStringList& CodeLines, const TGoodInfoQuery& q) {
    const QString g1 = G1Name(q.Export);
    QString text;
    for (const QString& line : CodeLines) {
        const QString code = ptStrFun::LeaveOnlyDigitsInString(line);
        if (!code.isEmpty()) {
            // Each code's own date, code, chain, act list and levy; the card's again after it.
            const CalcContext::TSession codeSession(CalcContext::TSession::TEnd::Restore, q.Date, code);
            CustFun::GetAllSubstCodes(code);
            CalcContext::SetActs(SotFun::CollectActList(RegimType(q.Export), code, g1, q.TradeKod, q.OrKod,
                                                        q.SendKod, gisHtmlString));
            // The levy paragraphs of the report are this code's own.
            if (q.Export)
                CustFun::GetSborExportInfoString(gisGoodInfoTEdit);
            else
                CustFun::ShowPaySborImportInfo(q.TradeKod, q.OrKod, code, RegimType(q.Export), q.Date);
            // Then the lines the report reads, in the card's order, and the report of this code.
            TGoodInfoQuery codeQuery = q;
            codeQuery.Code = code;
            TGoodInfoLines lines;
            for (const TCardLine& line : CardLines())
                if (line.ListText)
                    lines.*line.Text = line.ListText(codeQuery);
            text += WholeReportOf(codeQuery, lines);
        }
        text += QStringLiteral("<br><br>") + QString(71, QLatin1Char('*')) + QStringLiteral("<br><br>");
    }
    if (SysUtils::Trim(text).isEmpty())
        return QString();
    // The report file is written in windows-1251; the page says so for the word processor.
    return QStringLiteral("<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=windows-1251\"></HEAD> <br> <BODY> <br>") +
           text + QStringLiteral("<br> </BODY> <br> </HTML>");
}

} // namespace GoodInfo
