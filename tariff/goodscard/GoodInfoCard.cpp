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

bool FillGoodInfo(const TGoodInfoQuery& q, TGoodInfoLines& lines) {
    // The refill's context is the card's, which stays; the act lists, the lines' own act checks
    // (licences, certificates) and the rate lines scan each table once for the code.
    const CalcContext::TSession refill(CalcContext::TSession::TEnd::Keep, q.Date, q.Code);
    try {
        fillLines(q, lines);
        return true;
    } catch (const std::exception&) {
        // The card shows what it had; the refill is quiet about the step that failed.
        return false;
    }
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
            // The duty text is the import-duty line in both directions.
            const QString duty = CustFun::ShowPay20Info(g1, q.TradeKod, q.OrKod, q.SendKod, code, q.Date,
                                                        gisGoodInfoTEdit, true);
            const QString excise = CustFun::ShowPay27Info(g1, q.TradeKod, q.OrKod, code, gisHtmlString);
            text += CustFun::FillGoodInfoDoc(
                code, g1, G1FullName(q.Export), q.TradeName, q.OrName, q.SendName,
                QStringLiteral(
                    "Смотри ПКМ № 55 от 31.01.2025 г. \"Об утверждении ставок таможенных сборов\""),
                duty, excise, CustFun::ShowPay29Info(code, g1), CustFun::ShowPaySborFfInfo(code, g1),
                CustFun::ShowLicenseInfo(code, g1), CustFun::ShowSertificatInfo(code, g1));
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
