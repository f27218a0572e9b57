#include "tariff/goodscard/GoodInfoCard.h"

#include "acts/ActAggregator.h"
#include "acts/Acts1995_2014.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "foundation/ptStrFun.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffMainWindow.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/goodscard/CustFunGoodLines.h"
#include "tariff/goodscard/CustFunLawInfo.h"
#include "tariff/goodscard/CustFunLicense.h"
#include "tariff/rates/CustFunRateLines.h"
#include "tariff/rates/CustFunRates.h"

#include <exception>
#include <functional>
#include <map>

using namespace CustType;

namespace GoodInfo {

namespace {

QString dateText() {
    return SysUtils::DateToStr(CustVars::DateOfCalc);
}

QString otherLawInfo(const TGoodInfoQuery& q) {
    return SotFun::GetStringOtherLawInfo(RegimType(q.Export), q.Code, G1Name(q.Export), q.TradeKod, q.OrKod,
                                         q.SendKod, gisHtmlString);
}

// The earlier-edition code of the import-duty line and the import levy: the user's choice among
// several candidates, else the card's code. With one candidate the card's own code stands, as the
// calculation from 01.06.2025 takes the duty of the entered code.
void chooseSubstCode(const TGoodInfoQuery& q) {
    CustVars::CurrSubstKodTNVED = q.Code;
    if (!CustFun::CheckSubstTnvedCode_2022_2025(CustVars::DateOfCalc, q.Code))
        return;
    if (CustVars::ArrPodstanovkaKodaRec.size() <= 1)
        return;
    CustFun::SelectSubstCode();
    if (!UGlVar::TnvedKodOld.isEmpty())
        CustVars::CurrSubstKodTNVED = UGlVar::TnvedKodOld;
}

QString importDutyLine(const TGoodInfoQuery& q, TTypeGoodInfoString form) {
    return CustFun::ShowPay20Info(G1Name(q.Export), q.TradeKod, q.OrKod, q.SendKod,
                                  CustVars::CurrSubstKodTNVED, CustVars::DateOfCalc, form, true);
}

QString exportDutyLine(const TGoodInfoQuery& q, TTypeGoodInfoString form) {
    return CustFun::ShowPay25Info(G1Name(q.Export), q.TradeKod, q.OrKod, q.SendKod, q.Code,
                                  CustVars::DateOfCalc, form, true);
}

void fillLines(const TGoodInfoQuery& q, TGoodInfoLines& lines) {
    const QString g1 = G1Name(q.Export);
    UGlVar::TnvedKodOld.clear();
    CustFun::GetAllSubstCodes(q.Code);
    // From here on the act tables and the code's chain stay as they are: the act lists and the
    // lines' own act checks (licences, certificates) scan each table once per code.
    const SotFun::ScanMemoScope actScans;
    SotFun::GetStringOtherLawInfo(RegimType(q.Export), q.Code, g1, q.TradeKod, q.OrKod, q.SendKod,
                                  gisHtmlString);
    chooseSubstCode(q);
    lines.edPay10Info = QStringLiteral("смотри информацию по кнопке справа");
    lines.edPay20Info = q.Export ? exportDutyLine(q, gisGoodInfoTEdit) : importDutyLine(q, gisGoodInfoTEdit);
    lines.edPay27Info = CustFun::ShowPay27Info(g1, q.TradeKod, q.OrKod, q.Code, gisGoodInfoTEdit);
    lines.edPay29Info = CustFun::ShowPay29Info(q.Code, g1);
    lines.edPaySborFfInfo = CustFun::ShowPaySborFfInfo(q.Code, g1);
    if (q.Export) {
        lines.lbSborNa = QStringLiteral("Сбор на экспорт");
        lines.edSborInfo = CustFun::GetSborExportInfoString(gisGoodInfoTEdit);
    } else {
        lines.lbSborNa = QStringLiteral("Сбор на импорт");
        const QString levyCode = CustFun::GetNewOrSubstCodeTnved(q.Code, CustVars::CurrSubstKodTNVED);
        lines.edSborInfo = CustFun::ShowPaySborImportInfo(q.TradeKod, q.OrKod, levyCode, RegimType(q.Export),
                                                          CustVars::DateOfCalc);
    }
    lines.edLicenseInfo = CustFun::ShowLicenseInfo(q.Code, g1);
    lines.edSertificatInfo = CustFun::ShowSertificatInfo(q.Code, g1);
    lines.edDopInfo = CustFun::ShowOtherInfo(q.Code);
    lines.edDEI =
        q.Holder ? TariffMainWindow::ShowDeiInfo(*q.Holder, q.Code, false) : QStringLiteral("отсутствует");
}

using PageBuilder = std::function<QString(const TGoodInfoQuery&, const TGoodInfoLines&)>;

struct TPage {
    const char* Name;
    QString* Global;
    PageBuilder Build;
};

const std::vector<TPage>& pages() {
    static const std::vector<TPage> list = {
        {"Pay10InfoString", &CustVars::Pay10InfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
             const QString g1 = G1Name(q.Export);
             const bool medicines = CustFun::IsThisLekarstvaUP5707_10042019(g1 + QStringLiteral("40"), q.Code,
                                                                            dateText(), CustVars::DateOfCalc);
             return CustFun::FillPay10LawInfo2(true, g1, q.Code, false, medicines, false,
                                               SotFun::CheckIsVvozValuta(q.Code, g1), dateText(), true);
         }},
        {"Pay20InfoString", &CustVars::Pay20InfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
             QString page = CustFun::FillPay20LawInfo(q.OrKod, importDutyLine(q, gisHtmlString), true);
             const QString cut = SotFun::StrForCheckGoodsCutFromFreeZona(CustVars::DateOfCalc, q.Code,
                                                                         q.TradeKod, gisHtmlString);
             if (!cut.isEmpty())
                 page += QStringLiteral("<br><br>") + cut;
             return page;
         }},
        {"Pay25InfoString", &CustVars::Pay25InfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
             return CustFun::FillPay25LawInfo(exportDutyLine(q, gisHtmlString), true);
         }},
        {"Pay27InfoString", &CustVars::Pay27InfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
             return CustFun::FillPay27LawInfo(CustFun::GetRate27InfoString(gisHtmlString), q.Code, true);
         }},
        {"Pay29InfoString", &CustVars::Pay29InfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
             return CustFun::FillPay29LawInfo(l.edPay29Info, true, q.Code);
         }},
        {"PaySborFfInfoString", &CustVars::PaySborFfInfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
             return CustFun::FillSborFfLawInfo(q.Code, l.edPaySborFfInfo, true);
         }},
        {"SborImportInfoString", &CustVars::SborImportInfoString,
         [](const TGoodInfoQuery&, const TGoodInfoLines& l) {
             return CustFun::FillSborImportLawInfo(l.edSborInfo);
         }},
        {"SborExportInfoString", &CustVars::SborExportInfoString,
         [](const TGoodInfoQuery&, const TGoodInfoLines&) {
             return CustFun::GetSborExportInfoString(gisHtmlString);
         }},
        {"LicenseInfoString", &CustVars::LicenseInfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
             return CustFun::FillLicenseLawInfo(l.edLicenseInfo, q.Code, true);
         }},
        {"SertificatInfoString", &CustVars::SertificatInfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
             return CustFun::FillSertificatLawInfo(l.edSertificatInfo, q.Code, true);
         }},
        {"OtherInfoString", &CustVars::OtherInfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines&) { return otherLawInfo(q); }},
        {"GoodInfoString", &CustVars::GoodInfoString,
         [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
             return CustFun::FillGoodInfoDoc(q.Code, G1Name(q.Export), G1FullName(q.Export), q.TradeName,
                                             q.OrName, q.SendName, l.edPay10Info, l.edPay20Info,
                                             l.edPay27Info, l.edPay29Info, l.edPaySborFfInfo, l.edLicenseInfo,
                                             l.edSertificatInfo);
         }},
    };
    return list;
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
    CustVars::DateOfCalc = q.Date;
    CustVars::CurrGoodKodTNVED = q.Code;
    const CustFun::RateScanScope rateRows; // the rate lines ask the duty and excise rows of one code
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
    for (const TPage& p : pages())
        names << QString::fromLatin1(p.Name);
    return names;
}

std::optional<QString> BuildGoodInfoPage(const QString& PageName, const TGoodInfoQuery& q,
                                         const TGoodInfoLines& lines) {
    CustVars::DateOfCalc = q.Date;
    CustVars::CurrGoodKodTNVED = q.Code;
    for (const TPage& p : pages())
        if (PageName == QLatin1String(p.Name)) {
            *p.Global = p.Build(q, lines);
            return *p.Global;
        }
    return std::nullopt;
}

QString BuildCodeListReport(const QStringList& CodeLines, const TGoodInfoQuery& q) {
    const QString g1 = G1Name(q.Export);
    const QString cardCode = CustVars::CurrGoodKodTNVED;
    const std::vector<TTnvedCodeInfoRec> cardActs = CustVars::ArrTnvedCodeInfoRec;
    CustVars::DateOfCalc = q.Date;
    QString text;
    for (const QString& line : CodeLines) {
        const QString code = ptStrFun::LeaveOnlyDigitsInString(line);
        if (!code.isEmpty()) {
            CustVars::CurrGoodKodTNVED = code;
            CustFun::GetAllSubstCodes(code);
            SotFun::GetStringOtherLawInfo(RegimType(q.Export), code, g1, q.TradeKod, q.OrKod, q.SendKod,
                                          gisHtmlString);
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
    CustVars::CurrGoodKodTNVED = cardCode;
    CustVars::ArrTnvedCodeInfoRec = cardActs;
    if (SysUtils::Trim(text).isEmpty())
        return QString();
    // The report file is written in windows-1251; the page says so for the word processor.
    return QStringLiteral("<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=windows-1251\"></HEAD> <br> <BODY> <br>") +
           text + QStringLiteral("<br> </BODY> <br> </HTML>");
}

} // namespace GoodInfo
