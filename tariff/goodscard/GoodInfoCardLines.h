#pragma once
// The goods card's lines and pages as one table. One row per line of the card: the line's control,
// its caption, the routine that fills it, the button of its page and the page (name, global and
// builder), each for import and for export where the regime changes it, and the line's paragraph
// in the card's two reports with the routine that gives its text in the code-list report. The table
// drives the card's refill (GoodInfo::FillGoodInfo), its pages (BuildGoodInfoPage, PageNames), the
// whole report (WholeReportOf) and the code-list report (BuildCodeListReport), the window's line
// groups, page buttons and hints (TfrmGoodInfo), the pages the viewer resolves through the card
// (GeneratedPageOf) and tariffprobe's card output. A new line of the card is a new row here, its
// field in TGoodInfoLines and its routines.

#include "tariff/goodscard/GoodInfoCard.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <span>

namespace GoodInfo {

// The hint of a page button that shows more about its line.
inline constexpr QStringView InfoHint = u"Дополнительная информация";

// Fills a line from the query, after the refill's common steps (the code chain, the act list, the
// earlier-edition code).
using LineBuilder = QString (*)(const TGoodInfoQuery& q);
// Builds a page from the query and the lines of the last refill.
using PageBuilder = QString (*)(const TGoodInfoQuery& q, const TGoodInfoLines& lines);
// Builds a line's paragraph of a report from the query and the line's text.
using ReportParagraph = QString (*)(const TGoodInfoQuery& q, const QString& text);

struct TCardPage {
    QLatin1StringView Name; // the page's name in the viewer and its history, and its global's name
    QString* Global;        // keeps the page's last text (CustVars::Pay10InfoString, ...)
    PageBuilder Build;

    bool isEmpty() const { return Name.isEmpty(); }
};

// The group box a line stands in.
enum class TLineGroup { Payments, Special, ExtraUnit };

struct TCardLine {
    TLineGroup Group;
    QLatin1StringView Control;     // the line field's name
    QString TGoodInfoLines::*Text; // its text in the lines record
    LineBuilder Build;
    QStringView Caption;       // the caption left of the line; empty: none
    QStringView ExportCaption; // the caption for export; empty: Caption
    // The caption's own control when the caption changes with the regime, and its text in the lines
    // record; empty and null for a fixed caption.
    QLatin1StringView CaptionControl;
    QString TGoodInfoLines::*CaptionText;
    QLatin1StringView Button; // the button of the line's page; empty: none
    QStringView ButtonHint;   // the button's hint; empty: none
    TCardPage Page;           // the page of the button; empty: none
    TCardPage ExportPage;     // the page for export; empty: Page
    // The line's paragraph in the whole report and in each code's part of the code-list report, in
    // line order; null: none.
    ReportParagraph Report = nullptr;
    // The line's text as the code-list report makes it for each code, after the report's common
    // steps (the code chain, the act list, the levy); null: the paragraph does not read it.
    LineBuilder ListText = nullptr;

    QStringView CaptionOf(bool Export) const {
        return Export && !ExportCaption.isEmpty() ? ExportCaption : Caption;
    }
    const TCardPage& PageOf(bool Export) const { return Export && !ExportPage.isEmpty() ? ExportPage : Page; }
};

// The rows of the table by name, in the table's order.
enum class TCardRow {
    Fee,             // edPay10Info
    Duty,            // edPay20Info
    Excise,          // edPay27Info
    Vat,             // edPay29Info
    IndividualsLevy, // edPaySborFfInfo
    Levy,            // edSborInfo
    Licence,         // edLicenseInfo
    Certificate,     // edSertificatInfo
    OtherFeatures,   // edDopInfo
    ExtraUnit,       // edDEI
    Count
};

// The lines in the card's order: the order of the refill and of the groups' rows.
std::span<const TCardLine> CardLines();
// One row of the table.
const TCardLine& CardLine(TCardRow Row);
// The whole report of the card (the button "Документ"): every line in one page.
const TCardPage& WholeReportPage();
// The whole report for the query from the lines' texts: the head, then each row's paragraph.
QString WholeReportOf(const TGoodInfoQuery& q, const TGoodInfoLines& lines);
// Every page: the lines' pages in line order, import before export, then the whole report.
std::span<const TCardPage* const> CardPages();

} // namespace GoodInfo
