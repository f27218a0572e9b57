/*
 * Describes the goods card as a table with one row per line: how its text is made, its captions
 * and button, the pages behind the button, and its paragraph in the report. The refill, the page
 * buttons, the whole report and the code-list report all walk this table, so its order is also the
 * order of calculation, pages and paragraphs. Many rows read the calculation context (date,
 * substitute code, levy texts) as well as the query, so a caller must open a session and prepare
 * that context before calling them. Several pages and paragraphs take the line text that an
 * earlier refill produced and do not calculate it again.
 */
#include "tariff/goodscard/GoodInfoCardLines.h"

#include "acts/ActAggregator.h"
#include "acts/Acts1995_2014.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CustVars.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffMainWindow.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/goodscard/CustFunGoodLines.h"
#include "tariff/goodscard/CustFunLawInfo.h"
#include "tariff/goodscard/CustFunLicense.h"
#include "tariff/rates/CustFunRateLines.h"
#include "tariff/rates/CustFunRates.h"

#include <array>

using namespace CustType;

namespace GoodInfo {

namespace {

// Follows the context's date, not the query's. The callers open their session with the query's
// date before a row runs.
QString dateText() {
    return SysUtils::DateToStr(CustVars::DateOfCalc);
}

// Asks for the duty of the substitute code in the context, not of q.Code, so the refill must
// choose that code before it builds the lines. The form argument lets the card line and the HTML
// page share one calculation.
QString importDutyLine(const TGoodInfoQuery& q, TTypeGoodInfoString form) {
    return CustFun::ShowPay20Info(G1Name(q.Export), q.TradeKod, q.OrKod, q.SendKod,
                                  CustVars::CurrSubstKodTNVED, CustVars::DateOfCalc, form, true);
}

// Unlike the import duty, this passes the entered code itself, so the choice of a substitute code
// does not change what is asked.
QString exportDutyLine(const TGoodInfoQuery& q, TTypeGoodInfoString form) {
    return CustFun::ShowPay25Info(G1Name(q.Export), q.TradeKod, q.OrKod, q.SendKod, q.Code,
                                  CustVars::DateOfCalc, form, true);
}

// The lines that the card and the code-list report make alike.
QString vatLine(const TGoodInfoQuery& q) {
    // Serves as both Build and ListText of its row, so a change here reaches the card and the
    // code-list report together.
    return CustFun::ShowPay29Info(q.Code, G1Name(q.Export));
}

QString individualsLevyLine(const TGoodInfoQuery& q) {
    return CustFun::ShowPaySborFfInfo(q.Code, G1Name(q.Export));
}

QString licenceLine(const TGoodInfoQuery& q) {
    return CustFun::ShowLicenseInfo(q.Code, G1Name(q.Export));
}

// The answer also depends on the context's date, which is not among the arguments. The same holds
// for the licence line above.
QString certificateLine(const TGoodInfoQuery& q) {
    return CustFun::ShowSertificatInfo(q.Code, G1Name(q.Export));
}

// A page under the name of its global, written once.
#define KORDO_CARD_PAGE(global, ...)                                                                         \
    TCardPage {                                                                                              \
        QLatin1StringView(#global), &CustVars::global, __VA_ARGS__                                           \
    }
// A line's control and its text in the lines record, under one name.
#define KORDO_CARD_LINE(field) .Control = QLatin1StringView(#field), .Text = &TGoodInfoLines::field
// For a row whose caption changes with the direction. Rows without it leave CaptionText null, and
// the refill then skips writing a caption.
#define KORDO_CARD_CAPTION(field)                                                                            \
    .CaptionControl = QLatin1StringView(#field), .CaptionText = &TGoodInfoLines::field

// A row's position is its TCardRow value, so moving a row means moving its name too. Build is
// called without a test and must be given in every row. Report, ListText and CaptionText are
// tested first and may be left out, and a row with no page simply adds none to CardPages.
const TCardLine Lines[] = {
    {.Group = TLineGroup::Payments,
     KORDO_CARD_LINE(edPay10Info),
     .Build = [](const TGoodInfoQuery&) { return QStringLiteral("смотри информацию по кнопке справа"); },
     .Caption = u"Там.сборы",
     .Button = QLatin1StringView("btnTamSbor"),
     .ButtonHint = InfoHint,
     .Page = KORDO_CARD_PAGE(Pay10InfoString,
                             [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
                                 // The card line of this row is a fixed phrase, so the page works
                                 // everything out from the query and ignores the lines.
                                 const QString g1 = G1Name(q.Export);
                                 // The first argument is the direction followed by "40": "ИМ40"
                                 // for import, "ЭК40" for export.
                                 const bool medicines = CustFun::IsThisLekarstvaUP5707_10042019(
                                     g1 + QStringLiteral("40"), q.Code, dateText(), CustVars::DateOfCalc);
                                 return CustFun::FillPay10LawInfo2(true, g1, q.Code, false, medicines, false,
                                                                   SotFun::CheckIsVvozValuta(q.Code, g1),
                                                                   dateText(), true);
                             }),
     .Report = [](const TGoodInfoQuery& q,
                  const QString&) { return CustFun::GoodInfoDocPay10(G1Name(q.Export), q.Code); }},
    {.Group = TLineGroup::Payments,
     KORDO_CARD_LINE(edPay20Info),
     .Build =
         [](const TGoodInfoQuery& q) {
             // The two directions differ in the code they ask about as well as in the function:
             // import uses the substitute code from the context, export uses the entered one.
             return q.Export ? exportDutyLine(q, gisGoodInfoTEdit) : importDutyLine(q, gisGoodInfoTEdit);
         },
     .Caption = u"Пошлина",
     .Button = QLatin1StringView("BtnTamPoshlina"),
     .ButtonHint = InfoHint,
     .Page = KORDO_CARD_PAGE(Pay20InfoString,
                             [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
                                 // The duty is calculated again because the stored line holds the
                                 // edit-box form and the page needs HTML. The import duty is used
                                 // whatever the direction, as export has its own page below.
                                 QString page = CustFun::FillPay20LawInfo(
                                     q.OrKod, importDutyLine(q, gisHtmlString), true);
                                 const QString cut = SotFun::StrForCheckGoodsCutFromFreeZona(
                                     CustVars::DateOfCalc, q.Code, q.TradeKod, gisHtmlString);
                                 // An empty answer adds nothing, so the page does not end in stray
                                 // line breaks.
                                 if (!cut.isEmpty())
                                     page += QStringLiteral("<br><br>") + cut;
                                 return page;
                             }),
     .ExportPage = KORDO_CARD_PAGE(Pay25InfoString,
                                   [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
                                       // Kept in a different global from the import page, so
                                       // building one does not overwrite the other.
                                       return CustFun::FillPay25LawInfo(exportDutyLine(q, gisHtmlString),
                                                                        true);
                                   }),
     .Report = [](const TGoodInfoQuery& q,
                  const QString& t) { return CustFun::GoodInfoDocPay20(q.OrName, t); },
     // The code list shows the import duty of the code itself in both directions.
     .ListText =
         [](const TGoodInfoQuery& q) {
             // The code-list report rebuilds the code chain but does not choose a substitute code,
             // so this passes q.Code where the card's line reads the context.
             return CustFun::ShowPay20Info(G1Name(q.Export), q.TradeKod, q.OrKod, q.SendKod, q.Code, q.Date,
                                           gisGoodInfoTEdit, true);
         }},
    {.Group = TLineGroup::Payments,
     KORDO_CARD_LINE(edPay27Info),
     .Build =
         [](const TGoodInfoQuery& q) {
             return CustFun::ShowPay27Info(G1Name(q.Export), q.TradeKod, q.OrKod, q.Code, gisGoodInfoTEdit);
         },
     .Caption = u"Акциз",
     .Button = QLatin1StringView("btnAkciz"),
     .ButtonHint = InfoHint,
     .Page = KORDO_CARD_PAGE(Pay27InfoString,
                             [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
                                 // The rate text is requested with the output form alone; the code
                                 // goes only to the function that wraps it.
                                 return CustFun::FillPay27LawInfo(CustFun::GetRate27InfoString(gisHtmlString),
                                                                  q.Code, true);
                             }),
     .Report = [](const TGoodInfoQuery& q, const QString& t) { return CustFun::GoodInfoDocPay27(t, q.Code); },
     .ListText =
         [](const TGoodInfoQuery& q) {
             // Same arguments as the card's line except for the form, which is HTML here because
             // the text goes into the report.
             return CustFun::ShowPay27Info(G1Name(q.Export), q.TradeKod, q.OrKod, q.Code, gisHtmlString);
         }},
    {.Group = TLineGroup::Payments,
     KORDO_CARD_LINE(edPay29Info),
     .Build = vatLine,
     .Caption = u"НДС",
     .Button = QLatin1StringView("btnNDS"),
     .ButtonHint = InfoHint,
     .Page = KORDO_CARD_PAGE(Pay29InfoString,
                             [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
                                 // Takes the text from the last refill, so the lines passed in
                                 // must belong to the same query. The levy page of the next row
                                 // relies on this too.
                                 return CustFun::FillPay29LawInfo(l.edPay29Info, true, q.Code);
                             }),
     .Report = [](const TGoodInfoQuery& q, const QString& t) { return CustFun::GoodInfoDocPay29(t, q.Code); },
     .ListText = vatLine},
    {.Group = TLineGroup::Payments,
     KORDO_CARD_LINE(edPaySborFfInfo),
     .Build = individualsLevyLine,
     .Caption = u"Сбор с физич.лиц",
     .Button = QLatin1StringView("btnSborFF"),
     .ButtonHint = InfoHint,
     .Page = KORDO_CARD_PAGE(PaySborFfInfoString,
                             [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
                                 return CustFun::FillSborFfLawInfo(q.Code, l.edPaySborFfInfo, true);
                             }),
     .Report = [](const TGoodInfoQuery& q,
                  const QString& t) { return CustFun::GoodInfoDocSborFf(q.Code, t); },
     .ListText = individualsLevyLine},
    {.Group = TLineGroup::Payments,
     KORDO_CARD_LINE(edSborInfo),
     .Build =
         [](const TGoodInfoQuery& q) {
             // The export levy is asked for without a code or country, so the code selection below
             // concerns import only.
             if (q.Export)
                 return CustFun::GetSborExportInfoString(gisGoodInfoTEdit);
             // The levy code is picked from the entered code and the context's substitute code.
             // The code-list report skips this step and passes each listed code directly.
             const QString levyCode = CustFun::GetNewOrSubstCodeTnved(q.Code, CustVars::CurrSubstKodTNVED);
             return CustFun::ShowPaySborImportInfo(q.TradeKod, q.OrKod, levyCode, RegimType(q.Export),
                                                   CustVars::DateOfCalc);
         },
     .Caption = u"Сбор на импорт",
     .ExportCaption = u"Сбор на экспорт",
     KORDO_CARD_CAPTION(lbSborNa),
     .Button = QLatin1StringView("btnShowSborImport"),
     .Page = KORDO_CARD_PAGE(SborImportInfoString,
                             [](const TGoodInfoQuery&, const TGoodInfoLines& l) {
                                 return CustFun::FillSborImportLawInfo(l.edSborInfo);
                             }),
     .ExportPage = KORDO_CARD_PAGE(SborExportInfoString,
                                   [](const TGoodInfoQuery&, const TGoodInfoLines&) {
                                       // Built anew in HTML form, while the import page above
                                       // wraps the text already on the line.
                                       return CustFun::GetSborExportInfoString(gisHtmlString);
                                   }),
     // The paragraph reads the code's levy texts, which the refill and the code list's common steps
     // write.
     .Report = [](const TGoodInfoQuery& q,
                  const QString&) { return CustFun::GoodInfoDocSbor(G1Name(q.Export)); }},
    {.Group = TLineGroup::Special,
     KORDO_CARD_LINE(edLicenseInfo),
     .Build = licenceLine,
     .Caption = u"Лицензия",
     .Button = QLatin1StringView("btnLic"),
     .Page = KORDO_CARD_PAGE(LicenseInfoString,
                             [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
                                 // The line's text becomes the heading of the section. Passing
                                 // true empties the shared list first; the finished page is then
                                 // kept in its own global, so a later page that clears the list
                                 // does not affect it.
                                 return CustFun::FillLicenseLawInfo(l.edLicenseInfo, q.Code, true);
                             }),
     .Report = [](const TGoodInfoQuery& q,
                  const QString& t) { return CustFun::GoodInfoDocLicense(t, q.Code); },
     .ListText = licenceLine},
    {.Group = TLineGroup::Special,
     KORDO_CARD_LINE(edSertificatInfo),
     .Build = certificateLine,
     .Caption = u"Сертификат",
     .Button = QLatin1StringView("btnSertif"),
     .Page = KORDO_CARD_PAGE(SertificatInfoString,
                             [](const TGoodInfoQuery& q, const TGoodInfoLines& l) {
                                 // After a refill the line holds one of the two certificate
                                 // answers, so the section uses that answer as its heading.
                                 return CustFun::FillSertificatLawInfo(l.edSertificatInfo, q.Code, true);
                             }),
     .Report = [](const TGoodInfoQuery& q,
                  const QString& t) { return CustFun::GoodInfoDocSertificat(t, q.Code); },
     .ListText = certificateLine},
    {.Group = TLineGroup::Special,
     KORDO_CARD_LINE(edDopInfo),
     .Build = [](const TGoodInfoQuery& q) { return CustFun::ShowOtherInfo(q.Code); },
     .Caption = u"Другие особенности",
     .Button = QLatin1StringView("btnOtherSpec"),
     .Page = KORDO_CARD_PAGE(OtherInfoString,
                             [](const TGoodInfoQuery& q, const TGoodInfoLines&) {
                                 // The full text is collected here on demand; the card line is
                                 // only a fixed pointer to the button.
                                 return SotFun::GetStringOtherLawInfo(RegimType(q.Export), q.Code,
                                                                      G1Name(q.Export), q.TradeKod, q.OrKod,
                                                                      q.SendKod, gisHtmlString);
                             }),
     .Report =
         [](const TGoodInfoQuery& q, const QString&) {
             // Receives the country names as shown in the boxes, whereas the page above works with
             // the country codes.
             return CustFun::GoodInfoDocOther(G1Name(q.Export), q.Code, q.TradeName, q.OrName, q.SendName);
         }},
    {.Group = TLineGroup::ExtraUnit,
     KORDO_CARD_LINE(edDEI),
     .Build =
         [](const TGoodInfoQuery& q) {
             // The holder list is borrowed and is dereferenced only when it was given. This row
             // has no page, report paragraph or list text, so the unit appears on the card alone.
             return q.Holder ? TariffMainWindow::ShowDeiInfo(*q.Holder, q.Code, false)
                             : QStringLiteral("отсутствует");
         }},
};

// Belongs to no row because it covers all of them. The report function itself serves as the page's
// builder.
const TCardPage WholeReport = KORDO_CARD_PAGE(GoodInfoString, WholeReportOf);

#undef KORDO_CARD_PAGE
#undef KORDO_CARD_LINE
#undef KORDO_CARD_CAPTION

} // namespace

// A view of the static table, valid for the whole run; nothing is copied.
std::span<const TCardLine> CardLines() {
    return Lines;
}

// Stops the build when a row is added without a name or a name without a row. It compares counts
// only, so two swapped rows would still pass.
static_assert(std::size(Lines) == static_cast<std::size_t>(TCardRow::Count), "a row's name for every row");

// The index is not range-checked: Row must name a real row, and Count is one past the last.
const TCardLine& CardLine(TCardRow Row) {
    return Lines[static_cast<std::size_t>(Row)];
}

const TCardPage& WholeReportPage() {
    return WholeReport;
}

// Used for the card's whole report and once for each code of the code list. It adds paragraphs to
// the heading in table order and calculates no line itself.
QString WholeReportOf(const TGoodInfoQuery& q, const TGoodInfoLines& lines) {
    QString report = CustFun::GoodInfoDocHead(q.Code, G1FullName(q.Export), q.TradeName, q.OrName);
    // In the code-list report, a row without ListText hands over an empty string. That does no
    // harm, because the Report functions of those rows ignore the text argument.
    for (const TCardLine& line : Lines)
        if (line.Report)
            report += line.Report(q, lines.*line.Text);
    return report;
}

std::span<const TCardPage* const> CardPages() {
    // Collected once, on the first call. Keeping pointers is sound because the table and the
    // whole-report page are static and never move.
    static const std::vector<const TCardPage*> pages = [] {
        std::vector<const TCardPage*> list;
        for (const TCardLine& line : Lines)
            for (const TCardPage* page : {&line.Page, &line.ExportPage})
                if (!page->isEmpty())
                    list.push_back(page);
        // Comes last, after the row pages. Within a row the import page precedes the export page,
        // so Pay20InfoString is followed by Pay25InfoString.
        list.push_back(&WholeReport);
        return list;
    }();
    return pages;
}

} // namespace GoodInfo
