// The goods information card on the demonstration data, driven offscreen through the main
// window's goods-information command: the command, regime, countries, date, pages and rates.

#include "tests/tariff_ui/GoodInfoCardFixture.h"

#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "platform/ini/IniFile.h"
#include "shell/UIniFile.h"
#include "tariff/TariffTables.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/goodscard/GoodInfoCardLines.h"
#include "tariff/goodscard/GoodInfoCardState.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/ui/goodscard/TfrmCountryInfo.h"
#include "tests/common/FailingActBuilder.h"
#include "tests/common/ProgramViewerHub.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerHub.h"
#include "viewer/ui/ViewerPanel.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// The text field inside the card's date field, which shows the date's colour.
QLineEdit* dateText(QWidget* card) {
    // An empty name matches a child of any name, so the search is limited to direct children. That
    // keeps out line edits nested deeper, such as the one in the calendar's year field. The card
    // must have its edValDate, as the result of the first search is used without a check.
    return card->findChild<QDateEdit*>(QStringLiteral("edValDate"))
        ->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

// Follows one card through its life: made by the command, closed, shown again for another code,
// read by the calculator and finally destroyed with its choices stored.
TEST_F(GoodInfoCard, TheCommandMakesOneCardAndRefreshesItForEachNode) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->windowTitle(), "Cправка о товаре. [Код 0101210000]");
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "0101210000");
    EXPECT_EQ(control<QLineEdit>(card, "edPay10Info")->text(), "смотри информацию по кнопке справа");
    EXPECT_EQ(control<QLineEdit>(card, "edDEI")->text(), "Количество штук");
    EXPECT_EQ(control<QLabel>(card, "lbTradeCountry")->text(), "Не выбрана");
    // With no trade country chosen there is no record to show, so the information button stays
    // disabled until a choice is made.
    EXPECT_FALSE(control<QPushButton>(card, "btnShowTradeCountryInfo")->isEnabled());

    card->close(); // hidden, not destroyed
    EXPECT_FALSE(card->isVisible());
    TfrmGoodInfo* again = openCard(QStringLiteral("2208907809"));
    // The same pointer comes back because closing hides the window and keeps the object. The count
    // further down also rules out a second card left behind under the main window.
    EXPECT_EQ(again, card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->windowTitle(), "Cправка о товаре. [Код 2208907809]");
    EXPECT_EQ(control<QLineEdit>(card, "edDEI")->text(), "Литр");
    EXPECT_EQ(frm->findChildren<TfrmGoodInfo*>().size(), 1);

    // The calculator takes the card's data over.
    const GoodInfo::TCardState s = GoodInfo::CardState();
    EXPECT_TRUE(s.Exists);
    EXPECT_EQ(s.Code, "2208907809");
    EXPECT_TRUE(s.Import);
    EXPECT_EQ(s.DateText, UGlVar::VersDate);

    // A country choice is in the settings file as soon as it is made; at exit the card keeps its
    // choices in the settings.
    const int australia = control<QComboBox>(card, "cmbxOrCountry")->findText(QStringLiteral("АВСТРАЛИЯ"));
    control<QComboBox>(card, "cmbxOrCountry")->setCurrentIndex(australia);
    // The file is read through a new IniFile object before the card is destroyed, so the value
    // must already have been written by the choice itself. The default of -2 is neither a list
    // index nor the -1 of no country, so a missing key cannot pass as a choice.
    EXPECT_EQ(platform::ini::IniFile(UIniFile::SetupIniFileName())
                  .readInteger(QStringLiteral("Application"), QStringLiteral("SelOrCountryItemIndex"), -2),
              australia);
    // True tells that there was a card to close; without one the hook returns false, as the
    // nine-digit test shows. The choices are checked after this call, since it is the step that
    // has to leave them in AppRec.
    EXPECT_TRUE(frm->hooks.GoodInfoCloseDestroy());
    EXPECT_EQ(UGlVar::AppRec.SelOrCountryItemIndex, australia);
    // No trade country was chosen, and that is stored as -1.
    EXPECT_EQ(UGlVar::AppRec.SelTradeCountryItemIndex, -1);
    EXPECT_FALSE(UGlVar::AppRec.ShowGoodInfoWindows);
}

TEST_F(GoodInfoCard, ANineDigitCodeIsRefused) {
    // The code is put straight into the selected node's record, where the command reads it, so no
    // tree node with nine digits is needed.
    UGlVar::TreeRec.SelNodeKodTNVED = QStringLiteral("010121000");
    ui.clear();
    frm->hooks.GoodInfo();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.startsWith("Справка о товаре доступна только для новой 10 значной ТНВЭД!"));
    // The refusal comes before the card is made: no window exists afterwards, not even a hidden
    // one, and the destroying hook has nothing to close.
    EXPECT_EQ(frm->findChild<TfrmGoodInfo*>(), nullptr);
    EXPECT_FALSE(frm->hooks.GoodInfoCloseDestroy());
}

// The steps build on each other: the copied country, the information window and the date checks
// all rely on the origin chosen earlier in the test.
TEST_F(GoodInfoCard, RegimeCountriesAndDate) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    // click is used and not setChecked, so the card reacts as it does to the user. The levy
    // caption and the regime name must both follow the button.
    control<QRadioButton>(card, "rbExport")->click();
    EXPECT_EQ(control<QLabel>(card, "lbSborNa")->text(), "Сбор на экспорт");
    EXPECT_EQ(card->GetG1NameFromRadioButton(), "ЭК");
    control<QRadioButton>(card, "rbImport")->click();
    EXPECT_EQ(control<QLabel>(card, "lbSborNa")->text(), "Сбор на импорт");

    // No origin chosen: copying it is refused, then a choice is copied to the other two boxes.
    ui.clear();
    // SpeedButton2 copies the origin to the other two boxes. With nothing chosen it has to show
    // one message and stop.
    control<QToolButton>(card, "SpeedButton2")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Не выбрана страна происхождения!");
    const int uz = control<QComboBox>(card, "cmbxOrCountry")->findText(QStringLiteral("ГРУЗИЯ"));
    // An index of -1 would mean no choice at all, and every check below would then fail with a
    // misleading reason.
    ASSERT_GE(uz, 0);
    control<QComboBox>(card, "cmbxOrCountry")->setCurrentIndex(uz);
    EXPECT_EQ(control<QLabel>(card, "lbOrCountry")->text(), "ГРУЗИЯ");
    // A choice must reach the global origin record too, not just the label, and the card's own
    // lookup must give the same code for the box.
    EXPECT_EQ(CustVars::CountryOrRec.Kod, "268");
    EXPECT_EQ(card->GetCountryKodFromComboBox(control<QComboBox>(card, "cmbxOrCountry")), "268");
    EXPECT_TRUE(control<QPushButton>(card, "btnShowOrCountryInfo")->isEnabled());
    control<QToolButton>(card, "SpeedButton2")->click();
    EXPECT_EQ(control<QComboBox>(card, "cmbxTradeCountry")->currentText(), "ГРУЗИЯ");
    EXPECT_EQ(control<QLabel>(card, "lbSendCountry")->text(), "ГРУЗИЯ");
    // The origin's index is expected for the sending country as well, so the boxes must list the
    // countries in the same order.
    EXPECT_EQ(UGlVar::AppRec.SelSendCountryItemIndex, uz);

    // The information window of the origin country.
    QString caption, shownName;
    // The click below does not return until the modal window closes, so the visit is queued
    // beforehand and runs inside that window's own event loop. The call to reject is what lets the
    // click return. If some other window were active, the strings would stay empty and the checks
    // after the click would fail.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<TfrmCountryInfo*>(QApplication::activeModalWidget())) {
            caption = w->windowTitle();
            shownName = w->lbCountry->text();
            w->reject();
        }
    });
    control<QPushButton>(card, "btnShowOrCountryInfo")->click();
    EXPECT_EQ(caption, "Информация о стране происхождения");
    EXPECT_EQ(shownName, "ГРУЗИЯ");

    // A new date only sets the calculation date; it is red unless it is the data version date.
    const TDateTime before = CustVars::DateOfCalc;
    // The line is remembered before the date changes, because a date change alone must not refill
    // the card.
    const QString pay29 = control<QLineEdit>(card, "edPay29Info")->text();
    control<QDateEdit>(card, "edValDate")->setDate(QDate(2024, 3, 15));
    EXPECT_EQ(CustVars::DateOfCalc, SysUtils::EncodeDate(2024, 3, 15));
    EXPECT_NE(CustVars::DateOfCalc, before);
    EXPECT_EQ(control<QLineEdit>(card, "edPay29Info")->text(), pay29);
    EXPECT_EQ(dateText(card)->palette().color(QPalette::Text), QColor(Qt::red));
    // The calendar that drops down keeps its own colours: not every day in the date's red.
    QCalendarWidget* calendar = control<QDateEdit>(card, "edValDate")->calendarWidget();
    // Qt returns a calendar here just for a date field with a drop-down calendar, so a null
    // pointer would mean that the field lost its popup.
    ASSERT_TRUE(calendar);
    EXPECT_NE(calendar->palette().color(QPalette::Text), QColor(Qt::red));
    // On a date before every country row the chosen name has no country: an empty code, and the
    // information window shows an empty record.
    control<QDateEdit>(card, "edValDate")->setDate(QDate(1999, 1, 1));
    EXPECT_TRUE(card->GetCountryKodFromComboBox(control<QComboBox>(card, "cmbxOrCountry")).isEmpty());
    // The question marks tell an empty record from a window that never appeared: if the queued
    // visit did not run, they would remain and the checks would fail.
    QString emptyName = QStringLiteral("?"), emptyFlag = QStringLiteral("?");
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<TfrmCountryInfo*>(QApplication::activeModalWidget())) {
            emptyName = w->lbCountry->text();
            emptyFlag = w->edFreeTrade->text();
            w->reject();
        }
    });
    control<QPushButton>(card, "btnShowOrCountryInfo")->click();
    EXPECT_TRUE(emptyName.isEmpty());
    EXPECT_TRUE(emptyFlag.isEmpty());
    // The date is set back so that the key press below is tested against a known value.
    control<QDateEdit>(card, "edValDate")->setDate(QDate(2024, 3, 15));
    // Typing into the date field does nothing.
    press(control<QDateEdit>(card, "edValDate"), Qt::Key_1);
    EXPECT_EQ(control<QDateEdit>(card, "edValDate")->date(), QDate(2024, 3, 15));
}

TEST_F(GoodInfoCard, EveryPageButtonShowsItsPageWithAHistoryEntry) {
    TfrmGoodInfo* card = openCard(QStringLiteral("2208907809"));
    ASSERT_NE(card, nullptr);
    // These are the page names for the import regime, in which the card opens; two of the buttons
    // lead to other pages under export, as checked further down.
    const std::pair<QPushButton*, const char*> buttons[] = {
        {control<QPushButton>(card, "btnTamSbor"), "Pay10InfoString"},
        {control<QPushButton>(card, "BtnTamPoshlina"), "Pay20InfoString"},
        {control<QPushButton>(card, "btnAkciz"), "Pay27InfoString"},
        {control<QPushButton>(card, "btnNDS"), "Pay29InfoString"},
        {control<QPushButton>(card, "btnSborFF"), "PaySborFfInfoString"},
        {control<QPushButton>(card, "btnShowSborImport"), "SborImportInfoString"},
        {control<QPushButton>(card, "btnLic"), "LicenseInfoString"},
        {control<QPushButton>(card, "btnSertif"), "SertificatInfoString"},
        {control<QPushButton>(card, "btnOtherSpec"), "OtherInfoString"},
        {control<QPushButton>(card, "btnShowDoc"), "GoodInfoString"},
    };
    for (const auto& [b, page] : buttons) {
        b->click();
        EXPECT_EQ(UGlVar::CurrShowFile, page);
        // Each click adds an entry at the end of the history, for example "Pay20InfoString=0", and
        // the index moves to it, so the page just shown is also the current place in the history.
        EXPECT_EQ(UGlVar::slShowHistory[UGlVar::slShowHistory.Count() - 1], QString::fromLatin1(page) + "=0");
        EXPECT_EQ(UGlVar::slShowHistoryIndex, UGlVar::slShowHistory.Count() - 1);
    }
    EXPECT_FALSE(CustVars::GoodInfoString.isEmpty());
    QWidget* viewer = frm->findChild<QWidget*>(QStringLiteral("frmDocView"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());

    // The same levy and duty buttons must now choose by regime: SborExportInfoString in place of
    // SborImportInfoString, and Pay25InfoString in place of Pay20InfoString.
    control<QRadioButton>(card, "rbExport")->click();
    control<QPushButton>(card, "btnShowSborImport")->click();
    EXPECT_EQ(UGlVar::CurrShowFile, "SborExportInfoString");
    control<QPushButton>(card, "BtnTamPoshlina")->click();
    EXPECT_EQ(UGlVar::CurrShowFile, "Pay25InfoString");
    // F10 shows the other features.
    press(card, Qt::Key_F10);
    EXPECT_EQ(UGlVar::CurrShowFile, "OtherInfoString");

    // The code correspondences: shown under their caption, outside the history.
    const int history = UGlVar::slShowHistory.Count();
    control<QPushButton>(card, "btnShowSubstCodes")->click();
    EXPECT_EQ(viewer->windowTitle(), "Коды соответствия для 2208907809");
    EXPECT_EQ(UGlVar::slShowHistory.Count(), history);
    // The viewer's window now shows the correspondences, but the current page name must remain
    // that of the last page which entered the history.
    EXPECT_EQ(UGlVar::CurrShowFile, "OtherInfoString");
}

// Every row of the card's line table, in both regimes: its line with the refill's text, its caption
// and its page button in one row of one group of the window, and its page built, shown by the main
// viewer under the page's name and resolved by the viewer from that name. The viewer knows no page
// but the table's and the register's answer.
TEST_F(GoodInfoCard, EveryRowOfTheLineTableIsInTheWindowAndItsPageInTheViewer) {
    TfrmGoodInfo* card = openCard(QStringLiteral("2208907809"));
    ASSERT_NE(card, nullptr);
    // Collects the names of the pages that passed expectShown; at the end they must be exactly the
    // names that PageNames gives.
    QStringList pagesShown;
    // Clears the page's global text, clicks and then follows the page through its stops: the
    // global, the current name, the history, the viewer's panel and the lookup by name. Since the
    // global was emptied first, text in it proves that this click built the page. A failed ASSERT
    // leaves just this function, not the test, and the page is then missing from pagesShown too.
    const auto expectShown = [&](QPushButton* button, const GoodInfo::TCardPage& page) {
        const QString name = page.Name;
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(page.Global, nullptr);
        *page.Global = QString();
        button->click();
        EXPECT_FALSE(page.Global->isEmpty()) << "the page was not built";
        EXPECT_EQ(UGlVar::CurrShowFile, name);
        ASSERT_GT(UGlVar::slShowHistory.Count(), 0);
        EXPECT_EQ(UGlVar::slShowHistory[UGlVar::slShowHistory.Count() - 1], name + "=0");
        EXPECT_EQ(UGlVar::slShowHistoryIndex, UGlVar::slShowHistory.Count() - 1);
        auto* view = frm->findChild<TfrmDocView*>(QStringLiteral("frmDocView"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->panel()->shown().name, name);
        // The viewer must hold the very text that was built, so a stale page under the right name
        // is caught.
        EXPECT_EQ(view->panel()->shown().text, *page.Global);
        ASSERT_NE(KordoTest::ProgramViewerHub(), nullptr);
        EXPECT_TRUE(KordoTest::ProgramViewerHub()->Source().IsStringSourceInsteadFile(name));
        EXPECT_EQ(KordoTest::ProgramViewerHub()->Source().GetSpecificSourceString(name), *page.Global);
        pagesShown << name;
    };
    for (bool exportRegime : {false, true}) {
        SCOPED_TRACE(exportRegime ? "export" : "import");
        control<QRadioButton>(card, exportRegime ? "rbExport" : "rbImport")->click();
        GoodInfo::TGoodInfoLines refill;
        // A second fill from the card's own query gives the expected texts, so the test needs no
        // fixed wording and follows the data. It has to come after the regime click, because the
        // query carries the regime.
        ASSERT_TRUE(GoodInfo::FillGoodInfo(card->Query(), refill));
        for (const GoodInfo::TCardLine& row : GoodInfo::CardLines()) {
            SCOPED_TRACE(row.Control.data());
            auto* field = control<QLineEdit>(card, row.Control.data());
            ASSERT_NE(field, nullptr);
            // Text is a pointer to a member: each table row names the field of the refill that its
            // control must show.
            EXPECT_EQ(field->text(), refill.*row.Text);
            auto* box = qobject_cast<QGroupBox*>(field->parentWidget());
            ASSERT_NE(box, nullptr);
            auto* grid = qobject_cast<QGridLayout*>(box->layout());
            ASSERT_NE(grid, nullptr);
            int r = 0, c = 0, rows = 0, columns = 0;
            // The field's own row in the grid is found first. The caption is then expected in
            // column 0 and the page button in column 2 of that row, which ties the three together
            // on the screen.
            grid->getItemPosition(grid->indexOf(field), &r, &c, &rows, &columns);
            QLayoutItem* caption = grid->itemAtPosition(r, 0);
            // A row without a caption must leave the cell empty, so that a label added by mistake
            // is noticed.
            if (row.Caption.isEmpty()) {
                EXPECT_EQ(caption, nullptr);
            } else {
                auto* label = caption ? qobject_cast<QLabel*>(caption->widget()) : nullptr;
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), row.CaptionOf(exportRegime));
                if (!row.CaptionControl.isEmpty()) {
                    EXPECT_EQ(label, control<QLabel>(card, row.CaptionControl.data()));
                }
            }
            QLayoutItem* buttonItem = grid->itemAtPosition(r, 2);
            if (row.Button.isEmpty()) {
                EXPECT_EQ(buttonItem, nullptr);
                // A row without a button can have no page either, since nothing would open it. The
                // loop then goes on, as there is no page to check.
                EXPECT_TRUE(row.Page.isEmpty());
                continue;
            }
            auto* button = control<QPushButton>(card, row.Button.data());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(buttonItem ? buttonItem->widget() : nullptr, button);
            EXPECT_EQ(button->toolTip(), row.ButtonHint);
            // The page is chosen for the current regime, so a button may lead to different pages
            // in the two passes.
            expectShown(button, row.PageOf(exportRegime));
        }
        // Each row's paragraph stands in the whole report, in the table's order, made from the line
        // the card shows, and in the code-list report, made from the line the list makes for the code.
        const GoodInfo::TGoodInfoQuery q = card->Query();
        const QString whole = GoodInfo::WholeReportOf(q, refill);
        const QString list = GoodInfo::BuildCodeListReport({q.Code}, q);
        ASSERT_FALSE(list.isEmpty());
        // The search for each paragraph starts where the last one ended, which is what checks the
        // order. A paragraph of 40 characters found at 100 moves the next search to 140, so one
        // that stands earlier is reported as missing.
        qsizetype at = 0;
        int paragraphs = 0;
        for (const GoodInfo::TCardLine& row : GoodInfo::CardLines()) {
            SCOPED_TRACE(row.Control.data());
            // Rows without a report paragraph are skipped, and such a row must not define a text
            // for the code list either, as it would go unused there.
            if (!row.Report) {
                EXPECT_EQ(row.ListText, nullptr);
                continue;
            }
            ++paragraphs;
            const QString paragraph = row.Report(q, refill.*row.Text);
            ASSERT_FALSE(paragraph.isEmpty());
            at = whole.indexOf(paragraph, at);
            // indexOf gives -1 when the paragraph is not found. Stopping here keeps that value
            // from becoming the start of the next search.
            ASSERT_GE(at, 0) << "not in the whole report, or out of order";
            at += paragraph.size();
            // The code list makes its own line from the query; where the row has no function for
            // that, the paragraph is built from an empty line.
            EXPECT_TRUE(list.contains(row.Report(q, row.ListText ? row.ListText(q) : QString())))
                << "not in the code-list report";
        }
        // The skip above would hide a row that lost its paragraph, so the number is fixed. It has
        // to be changed along with the table when a row gains or loses its report.
        EXPECT_EQ(paragraphs, 9);
    }
    // The rows' names name their rows.
    const std::pair<GoodInfo::TCardRow, const char*> names[] = {
        {GoodInfo::TCardRow::Fee, "edPay10Info"},
        {GoodInfo::TCardRow::Duty, "edPay20Info"},
        {GoodInfo::TCardRow::Excise, "edPay27Info"},
        {GoodInfo::TCardRow::Vat, "edPay29Info"},
        {GoodInfo::TCardRow::IndividualsLevy, "edPaySborFfInfo"},
        {GoodInfo::TCardRow::Levy, "edSborInfo"},
        {GoodInfo::TCardRow::Licence, "edLicenseInfo"},
        {GoodInfo::TCardRow::Certificate, "edSertificatInfo"},
        {GoodInfo::TCardRow::OtherFeatures, "edDopInfo"},
        {GoodInfo::TCardRow::ExtraUnit, "edDEI"}};
    // Looks rows up by their enumerator, so a table order that no longer matches the enumeration
    // shows up here.
    for (const auto& [row, control] : names)
        EXPECT_EQ(GoodInfo::CardLine(row).Control, QLatin1StringView(control));
    // The whole report belongs to no line of the table, so the loops never open it. Without this
    // call its name would be missing from the comparison below.
    expectShown(control<QPushButton>(card, "btnShowDoc"), GoodInfo::WholeReportPage());
    // Pages that are the same in both regimes were collected twice, and the order of clicks
    // differs from that of PageNames, so duplicates go and both lists are sorted before they are
    // compared.
    pagesShown.removeDuplicates();
    pagesShown.sort();
    QStringList pages = GoodInfo::PageNames();
    pages.sort();
    EXPECT_EQ(pagesShown, pages);
    // The card's pages, and the register's answer from the network: no other name is a page's.
    for (const QString& name : GoodInfo::PageNames()) {
        const std::optional<TGeneratedPage> page = GoodInfo::GeneratedPageOf(name);
        EXPECT_TRUE(page && !page->fromNetwork) << name.toStdString();
    }
    // Both names lead to the same global text and are marked as coming from the network, which
    // sets them apart from the pages the card builds.
    for (const char* name : {"ReestrTCInfoString", "ReestrTC_120000.htm"}) {
        const std::optional<TGeneratedPage> page = GoodInfo::GeneratedPageOf(QString::fromLatin1(name));
        EXPECT_TRUE(page && page->fromNetwork && page->text == CustVars::ReestrTCInfoString) << name;
    }
    // The lookup is exact: a different case, a trailing space, another file name and an empty name
    // must each find no page.
    for (const char* name : {"goodinfostring", "GoodInfoString ", "RQ000101.htm", "reestrtcinfostring", ""})
        EXPECT_FALSE(GoodInfo::GeneratedPageOf(QString::fromLatin1(name))) << name;
}

TEST_F(GoodInfoCard, ARateFixedInTheRateDialogShowsOnRefreshWithoutAMessage) {
    // Makes a rate row for the codes from 0101 to 0101999999, a range that covers the tested
    // 0101210000. The rows differ in their percentage alone, so both match and neither is
    // preferred by its range or date.
    const auto row = [](double proc) {
        CustType::TRate20Rec r;
        r.MinKod = QStringLiteral("0101");
        r.MaxKod = QStringLiteral("0101999999");
        r.SDate = QStringLiteral("01.06.2025");
        r.ProcRate = proc;
        return r;
    };
    // The rows have to stay in place until the end of the test, because the card is filled from
    // them both before and after the rate is fixed.
    TariffTables::ScopedRate20 rates({row(10), row(20)});
    // Two rows match: the card's line does not name one rate.
    const QString severalRates =
        control<QLineEdit>(openCard(QStringLiteral("0101210000")), "edPay20Info")->text();
    {
        // The calculator's getter asks, and the user fixes the second rate for the code.
        TariffDialogs::ScriptedTariffDialogs dialogs;
        // The answer is prepared before the getter runs, since the getter asks in the middle of
        // its work. The index counts from 0, so 1 is the row with 20 percent.
        dialogs.answerRate(TariffDialogs::RateChoiceAnswer{1, true, false});
        double rate = 0, lRate = 0, eko = 0;
        bool ztl = false, zero = false;
        QString unit;
        int kind = 0;
        ASSERT_TRUE(CalcPay::GetRate20(
            QStringLiteral("0101210000"), SysUtils::DateToStr(CustVars::DateOfCalc), QString(),
            CustType::rksAsking, 0, false, QStringLiteral("1"), rate, lRate, ztl, eko, unit, kind, zero));
        // One question proves that the getter met the choice between the rows, and one stored
        // record proves that the answer was kept for the code. That record outlives this block and
        // its scripted dialogs.
        ASSERT_EQ(dialogs.rateRequests.size(), 1u);
        ASSERT_EQ(CustVars::ArrUserSelRateRec.size(), 1u);
    }
    ui.clear();
    // Opening the card again for the same code refills it, and the fill must now find the stored
    // choice.
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    // The second row's 20 %, doubled while no country of origin is chosen.
    EXPECT_TRUE(control<QLineEdit>(card, "edPay20Info")->text().startsWith(QStringLiteral("40 %")))
        << qPrintable(severalRates);
    // The row with 10 percent would be doubled to 20, so 40 can come just from the fixed second
    // row. This check adds that the line really changed from the undecided one.
    EXPECT_NE(control<QLineEdit>(card, "edPay20Info")->text(), severalRates);
    // A refill must use the fixed rate silently; the messages were cleared just before, so one
    // shown here belongs to the refill.
    EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join("|").toStdString();
}

TEST_F(GoodInfoCard, CodeField) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    // What counts is the digits left after the other characters are dropped. Here none are left,
    // so Return must keep the current code.
    control<QLineEdit>(card, "edKod")->setText(QStringLiteral(" - "));
    press(control<QLineEdit>(card, "edKod"), Qt::Key_Return);
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "0101210000"); // no digits: nothing happens
    // The spaces fall out and ten digits remain. The field is rewritten with the bare code, and
    // the title and lines follow it as they do when the command opens the card.
    control<QLineEdit>(card, "edKod")->setText(QStringLiteral("2208 90 780 9"));
    press(control<QLineEdit>(card, "edKod"), Qt::Key_Return);
    EXPECT_EQ(CustVars::CurrGoodKodTNVED, "2208907809");
    EXPECT_EQ(control<QLineEdit>(card, "edKod")->text(), "2208907809");
    EXPECT_EQ(card->windowTitle(), "Cправка о товаре. [Код 2208907809]");
    EXPECT_EQ(control<QLineEdit>(card, "edDEI")->text(), "Литр");
}

// A refill that fails in its act step says so, and the card keeps the lines it showed.
TEST_F(GoodInfoCard, ARefillThatFailsSaysSoAndKeepsTheLines) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    QStringList shown;
    for (const GoodInfo::TCardLine& row : GoodInfo::CardLines())
        shown << control<QLineEdit>(card, row.Control.data())->text();
    // If all lines were empty, the comparison at the end would hold even for a card that had been
    // wiped.
    ASSERT_FALSE(shown.join(QString()).isEmpty());
    // Set up after the card has been filled, so the first fill succeeds and the one for 2208907809
    // fails. It must live until Return has been handled.
    const KordoTest::FailingActBuilder failing(QStringLiteral("2208907809"));
    ui.clear();
    control<QLineEdit>(card, "edKod")->setText(QStringLiteral("2208907809"));
    press(control<QLineEdit>(card, "edKod"), Qt::Key_Return);
    ASSERT_EQ(ui.shown.size(), 1u);
    // The message names the code that was asked for, the date of the card's query and the reason
    // given by the failed step, and says that the older lines remain.
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Сведения по коду 2208907809 на ") +
                                    SysUtils::DateToStr(card->Query().Date) +
                                    QStringLiteral(" получить не удалось: act table unreadable\r\n"
                                                   "Карточка показывает прежние сведения."));
    QStringList after;
    for (const GoodInfo::TCardLine& row : GoodInfo::CardLines())
        after << control<QLineEdit>(card, row.Control.data())->text();
    // The fill has to be complete before any field is touched; writing line by line as results
    // arrive would leave a mixture of two codes here.
    EXPECT_EQ(after, shown);
}

TEST_F(GoodInfoCard, ALineFieldShowsItsBeginningOnceTheFocusLeavesIt) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    card->activateWindow();
    QApplication::setActiveWindow(card);
    // Qt gives keyboard focus to a widget just in the active window, so without this wait the
    // focus checks below could fail at random.
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    ASSERT_EQ(QApplication::activeWindow(), card);
    const QString longLine =
        QStringLiteral("5% от таможенной стоимости, но не менее 0,5 доллара США за 1 кг; ").repeated(4);
    for (QLineEdit* field : {control<QLineEdit>(card, "edPay20Info"), control<QLineEdit>(card, "edPay10Info"),
                             control<QLineEdit>(card, "edDopInfo"), control<QLineEdit>(card, "edDEI")}) {
        field->setText(longLine);
        field->setCursorPosition(0);
        // Tab selects the whole line and scrolls it to its end...
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field) << field->objectName().toStdString();
        // Confirms that the line really was scrolled to its end; otherwise the check for position
        // 0 would pass without the card doing anything.
        ASSERT_EQ(field->cursorPosition(), longLine.size());
        // ...and the next Tab leaves it showing its beginning again.
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(field->cursorPosition(), 0) << field->objectName().toStdString();
        // The selection must go together with the scroll position, while the text itself stays as
        // it was.
        EXPECT_FALSE(field->hasSelectedText()) << field->objectName().toStdString();
        EXPECT_EQ(field->text(), longLine);
    }
}
