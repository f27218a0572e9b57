#pragma once
// The goods information card without its window: one refill computes every line of the card for a
// goods code, a direction and the three countries on a date, and each page button's HTML page is
// built from the query and the lines the refill gave. The card form only reads its controls into a
// query and writes the lines back.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"
#include "foundation/TStringList.h"

#include "foundation/PageProvider.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace GoodInfo {

// What the card's controls say.
struct TGoodInfoQuery {
    QString Code;        // the card's goods code (CustVars::CurrGoodKodTNVED)
    TDateTime Date = 0;  // the card's date (CustVars::DateOfCalc)
    bool Export = false; // rbExport is checked
    QString TradeKod;    // numeric codes of the three countries; empty when none is chosen
    QString OrKod;
    QString SendKod;
    QString TradeName; // the texts of the three country boxes (the goods report shows them)
    QString OrName;
    QString SendName;
    const TStringList* Holder = nullptr; // the tree's holder list, for the extra unit; none: no unit
};

// The card's lines by control name (the rows of GoodInfo::CardLines(), tariff/goodscard/GoodInfoCardLines.h).
struct TGoodInfoLines {
    QString edPay10Info;
    QString edPay20Info;
    QString edPay27Info;
    QString edPay29Info;
    QString edPaySborFfInfo;
    QString edSborInfo;
    QString lbSborNa; // "Сбор на импорт" or "Сбор на экспорт"
    QString edLicenseInfo;
    QString edSertificatInfo;
    QString edDopInfo;
    QString edDEI;
};

// The direction of the radio buttons: "ИМ"/"ЭК", "Импорт"/"Экспорт", rgtImp/rgtExp.
QString G1Name(bool Export);
QString G1FullName(bool Export);
CustType::TRegimType RegimType(bool Export);

// Refills the lines in the card's order: the code chain, the act aggregator, the earlier-edition
// code (asking through TariffDialogs when there are several), the payment lines, licence,
// certificate, other features and extra unit, in one calculation session whose context (date,
// code, earlier code, act list and the code's texts) stays as the card's. A step that fails stops
// the refill and undoes it: the lines and the context keep what they held, the result is false and
// Failure, when given, receives the step's reason.
bool FillGoodInfo(const TGoodInfoQuery& q, TGoodInfoLines& lines, QString* Failure = nullptr);

// The page names of the card's buttons, in button order (GoodInfo::CardPages()).
QStringList PageNames();
// The page name of the register's answer (its text: CustVars::ReestrTCInfoString).
inline constexpr QLatin1StringView RegisterAnswerPage("ReestrTCInfoString");
// How the file name the card shows the register's answer under begins ("ReestrTC_" + time + ".htm").
inline constexpr QLatin1StringView RegisterAnswerFilePrefix("ReestrTC_");
// The card's pages for the viewer (the tariff's installer hands this over as the main window's page
// provider): each page's name gives its global's current text; the register's answer, from the
// network, answers to its page name and to the file names it is shown under.
std::optional<TGeneratedPage> GeneratedPageOf(const QString& name);
// Builds a page as its button does, from the query and the lines of the last refill, and keeps it
// in its global (CustVars::Pay20InfoString, ...). Empty for an unknown page name. The calculation
// context (date, code, earlier code, act list) is as it was before afterwards.
std::optional<QString> BuildGoodInfoPage(const QString& PageName, const TGoodInfoQuery& q,
                                         const TGoodInfoLines& lines);

// The joint report of the code list (one code a line; a line without digits gives an empty block),
// as the card's word-processor button writes it; empty when there is no line. Each code's
// privilege paragraphs, levy and reduced-duty line are its own: each code is one calculation
// session in which the code chain, the act list and the levy are rebuilt for it; the card's
// context (date, code, earlier code, act list and the code's texts) is back in place after each
// code, also when a code's step fails, so the card's lines and pages need no refill. The page names
// its charset (windows-1251, as the report file is written).
QString BuildCodeListReport(const QStringList& CodeLines, const TGoodInfoQuery& q);

} // namespace GoodInfo
