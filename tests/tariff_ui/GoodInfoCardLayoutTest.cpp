// The goods card's controls and layout: every control, its size on a small screen, hints of cut
// lines, colours and the whole report.

#include "tests/tariff_ui/GoodInfoCardFixture.h"

#include "foundation/CustVars.h"
#include "tariff/ui/goodscard/CutTextToolTip.h"
#include "tests/common/EveryControl.h"
#include "tests/common/ReestrTestServer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>

// Drives the goods card's real widgets and checks what the user would see: geometry, hints,
// painted pixels and the text of the whole report. Apart from the test that hands a card-making
// function to a shared walker, the tests take a fresh card from openCard, reach its widgets by
// object name through control, change them and measure the result. wholeIn gives the two layout
// tests one common meaning of "fully visible". After a resize, a scroll or new text the tests run
// the event loop before they measure, because Qt applies layout changes through posted events.
TEST_F(GoodInfoCard, EveryControl) {
    KordoTest::ReestrTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    KordoTest::ReestrEnvironment env(server.baseUrl(), server.caFile());
    // A ten-digit code has to be found in the tree before the command runs, since the command
    // refuses a nine-digit code and makes no card.
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(QStringLiteral("2208907809"), false));
    KordoTest::UseEveryControl(
        [this]() -> QWidget* {
            // The command reuses a card that already exists, so the code list and the origin
            // country are set again here. Each call then hands out a card in the same state,
            // whatever was done to it in between.
            frm->hooks.GoodInfo();
            auto* card = frm->findChild<TfrmGoodInfo*>();
            control<QPlainTextEdit>(card, "mmCodes")->setPlainText(QStringLiteral("2208907809"));
            control<QComboBox>(card, "cmbxOrCountry")->setCurrentIndex(0);
            return card;
        },
        ui);
}

namespace {

// Whether the whole of w lies inside the visible part of area.
bool wholeIn(const QWidget* w, const QWidget* area) {
    // Both rectangles are brought to the coordinates of the window, so w and area must belong to
    // the same window. Edges count as inside: a control 100 pixels wide at x 0 fits an area 100
    // wide, and the same control at x 1 does not.
    const QRect r(w->mapTo(area->window(), QPoint(0, 0)), w->size());
    const QRect visible(area->mapTo(area->window(), QPoint(0, 0)), area->size());
    // isVisible stays true for a control that is merely scrolled out of view, and the rectangle
    // alone would accept a hidden one, so both conditions are needed.
    return w->isVisible() && visible.contains(r);
}

} // namespace

// Runs the same checks twice on one card, first as it opens and then with the code list added,
// each time squeezed to a height of 480.
TEST_F(GoodInfoCard, OpensAtItsSizeAndShrinksToA1024By768ScreenWithEveryControlReachable) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    // The frame geometry includes the title bar, so the comparison is with the space the whole
    // window takes on the screen.
    EXPECT_LE(card->frameGeometry().height(), card->screen()->availableGeometry().height());
    // The order matters: the card opens without the code list, and the click in the second pass
    // adds it to the card already shrunk by the first.
    for (bool codies : {false, true}) {
        SCOPED_TRACE(codies ? "with the code list" : "without the code list");
        if (codies)
            control<QPushButton>(card, "btnCodies")->click();
        EXPECT_LE(card->width(), 1024);
        // Lower than a 768-pixel screen leaves room for, title and panels included.
        card->resize(card->width(), 480);
        QApplication::processEvents();
        // A minimum height above 480 would make Qt keep the window taller than asked. Stopping
        // here prevents the checks below from passing on a roomier card.
        ASSERT_EQ(card->height(), 480);
        // The bottom row stays in view; the groups scroll to any of their controls.
        for (const char* name : {"edKod", "btnCodies", "btnShowDoc", "btnClose"})
            EXPECT_TRUE(wholeIn(control<QWidget>(card, name), card)) << name;
        // These controls must be descendants of the scroll area's inner widget, because mapTo
        // below needs an ancestor as its target. The bottom row and the code list's controls are
        // checked against the card instead.
        const char* const names[] = {"edValDate",
                                     "rbImport",
                                     "rbExport",
                                     "cmbxTradeCountry",
                                     "cmbxOrCountry",
                                     "cmbxSendCountry",
                                     "btnShowTradeCountryInfo",
                                     "btnShowOrCountryInfo",
                                     "btnShowSendCountryInfo",
                                     "SpeedButton1",
                                     "SpeedButton2",
                                     "SpeedButton3",
                                     "edPay10Info",
                                     "btnTamSbor",
                                     "edPay20Info",
                                     "BtnTamPoshlina",
                                     "edPay27Info",
                                     "btnAkciz",
                                     "edPay29Info",
                                     "btnNDS",
                                     "edPaySborFfInfo",
                                     "btnSborFF",
                                     "edSborInfo",
                                     "btnShowSborImport",
                                     "edLicenseInfo",
                                     "btnLic",
                                     "edSertificatInfo",
                                     "btnSertif",
                                     "edDopInfo",
                                     "btnOtherSpec",
                                     "edDEI",
                                     "edBullCena",
                                     "btnSelFromBool",
                                     "btnShowBull",
                                     "Label12",
                                     "btnShowSubstCodes"};
        auto* scroll = control<QScrollArea>(card, "scrGroups");
        QScrollBar* bar = scroll->verticalScrollBar();
        for (const char* name : names) {
            QWidget* w = control<QWidget>(card, name);
            // Scrolled so that the control stands in the middle of the view, as far as it goes.
            const int y = w->mapTo(scroll->widget(), QPoint(0, 0)).y();
            // With a viewport 300 high and a control 24 high at y 500, the bar goes to 500 - 276 /
            // 2 = 362 and the control starts 138 below the top of the view. For y 50 the result is
            // -88, which the bar limits to its minimum, so controls near either end stand off
            // centre but must still be whole.
            bar->setValue(y - (scroll->viewport()->height() - w->height()) / 2);
            QApplication::processEvents();
            // wholeIn also compares the left and right edges while just the vertical bar is moved,
            // so a control that needs sideways scrolling fails here.
            EXPECT_TRUE(wholeIn(w, scroll->viewport())) << name;
        }
        // In the first pass the list is not open, and its controls would fail the visibility part
        // of wholeIn.
        if (codies) {
            for (const char* name : {"btnCopy", "btnToPdf", "mmCodes"})
                EXPECT_TRUE(wholeIn(control<QWidget>(card, name), card)) << name;
        }
    }
}

// On a screen with room the card is as tall as its groups: no scroll bar, the last row whole, and
// the groups as wide as the card (no empty band beside them); a lower screen keeps them scrolling.
TEST_F(GoodInfoCard, UsesTheScreensHeightAndShowsItsLastRowWhole) {
    TfrmGoodInfo* card = openCard(QStringLiteral("8703231981"));
    ASSERT_NE(card, nullptr);
    QApplication::processEvents();
    auto* scroll = control<QScrollArea>(card, "scrGroups");
    // This needs a test screen that is taller than the design height; on a lower one the card
    // could not grow and the check would fail.
    EXPECT_GT(card->height(), TfrmGoodInfo::DesignHeight) << "the groups need more than the design height";
    EXPECT_LE(card->frameGeometry().height(), card->screen()->availableGeometry().height());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    for (const char* name :
         {"Label12", "btnShowSubstCodes", "btnSelFromBool", "btnShowBull", "edKod", "btnClose"})
        EXPECT_TRUE(wholeIn(control<QWidget>(card, name), card)) << name;
    const QWidget* country = control<QWidget>(card, "grbxCountry");
    // The point at x = width is one past the box's last pixel, so right is where the space beside
    // the box begins. For a card 900 wide an edge at 890 passes, leaving 10 pixels for margins,
    // and an edge at 880 fails.
    const int right = country->mapTo(card, QPoint(country->width(), 0)).x();
    EXPECT_GE(right, card->width() - 15) << "an empty band of " << card->width() - right << " px";
}

TEST_F(GoodInfoCard, ACutLineShowsItsWholeTextAsAHint) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    const auto hintOf = [](QLineEdit* field) {
        // The tool tip is shared by the whole application and may close with a delay. Without the
        // wait, the hint of the previous call could be read as this field's.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        const QPoint at(5, 5);
        // The event is sent straight to the field, so no mouse has to hover over it. An empty
        // result stands for no hint shown.
        QHelpEvent help(QEvent::ToolTip, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString longText =
        QStringLiteral("Ставка импортной таможенной пошлины 10%, но не менее 0,5 доллара США "
                       "за 1 кг, по ставкам стран с режимом наибольшего благоприятствования");
    for (QLineEdit* field : {control<QLineEdit>(card, "edPay20Info"), control<QLineEdit>(card, "edDopInfo"),
                             control<QLineEdit>(card, "edBullCena")}) {
        field->setText(longText);
        // setText leaves the cursor at the end, which scrolls a long line to its tail; position 0
        // brings the beginning into view.
        field->setCursorPosition(0);
        EXPECT_TRUE(KordoTariff::IsTextCut(field));
        EXPECT_EQ(hintOf(field), longText) << field->objectName().toStdString();
        // The same field is asked again with a text that fits, which shows that the hint follows
        // the present text and does not linger from the long one.
        field->setText(QStringLiteral("10%"));
        EXPECT_EQ(hintOf(field), QString()) << field->objectName().toStdString();
    }
    QToolTip::hideText();
}

TEST_F(GoodInfoCard, TheDateIsRedButNotItsArrowAndTheCodeListIsCentred) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    auto* date = control<QDateEdit>(card, "edValDate");
    date->setDate(QDate(2024, 3, 15));
    // The date is painted red when it differs from the data version date. If the two were equal,
    // the pixel count below would fail for a reason unrelated to colour handling.
    ASSERT_NE(date->text(), UGlVar::VersDate);
    const QImage image = date->grab().toImage();
    const int arrowWidth = 20;
    int redText = 0, redArrow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits accept strong red and skip the pale edges of smoothed letters: (255, 60,
            // 60) counts, (255, 128, 128) does not. Pixels in the last 20 columns are counted as
            // the arrow's, the others as the text's.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++(x >= image.width() - arrowWidth ? redArrow : redText);
        }
    EXPECT_GT(redText, 20);
    EXPECT_EQ(redArrow, 0);

    control<QPushButton>(card, "btnCodies")->click();
    auto* codes = control<QPlainTextEdit>(card, "mmCodes");
    codes->setPlainText(QStringLiteral("2208907809\n0101210000"));
    QApplication::processEvents();
    // A new cursor on the document stands at position 0, so its rectangle gives the left edge of
    // the first code in viewport coordinates.
    const QRect start = codes->cursorRect(QTextCursor(codes->document()));
    const int textWidth = codes->fontMetrics().horizontalAdvance(QStringLiteral("2208907809"));
    // Centred text starts at half of the free width: a 200-pixel viewport and an 80-pixel code
    // give 60, and anything from 54 to 66 passes.
    EXPECT_NEAR(start.left(), (codes->viewport()->width() - textWidth) / 2, 6);
}

TEST_F(GoodInfoCard, TheWholeReportWithoutCountriesHasNoCountryNote) {
    TfrmGoodInfo* card = openCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    control<QDateEdit>(card, "edValDate")->setDate(QDate(2025, 6, 1));
    // The boxes start with one empty item, the choice of no country.
    for (QComboBox* box :
         {control<QComboBox>(card, "cmbxTradeCountry"), control<QComboBox>(card, "cmbxOrCountry"),
          control<QComboBox>(card, "cmbxSendCountry")}) {
        // The empty item is a real entry at index 0, yet choosing it below leaves the box at -1.
        // Code that looks at the index must therefore take -1, not 0, as no country.
        EXPECT_EQ(box->findText(QString()), 0);
        EXPECT_NE(box->itemText(1), QString());
        box->setCurrentIndex(0);
        EXPECT_EQ(box->currentIndex(), -1);
    }
    EXPECT_EQ(control<QLabel>(card, "lbOrCountry")->text(), "Не выбрана");
    control<QPushButton>(card, "btnShowDoc")->click();
    // The report text is a global filled by the button's click, so each check of it has to follow
    // a click made after the latest change of country.
    EXPECT_FALSE(CustVars::GoodInfoString.isEmpty());
    EXPECT_FALSE(CustVars::GoodInfoString.contains("двойная ставка таможенной пошлины не применяется"));
    // A country without the status still gets the note.
    auto* origin = control<QComboBox>(card, "cmbxOrCountry");
    // If the name were not in the list, findText would give -1, which is again no country, and the
    // last check would fail for lack of the note.
    origin->setCurrentIndex(origin->findText(QStringLiteral("АЛБАНИЯ")));
    control<QPushButton>(card, "btnShowDoc")->click();
    EXPECT_TRUE(CustVars::GoodInfoString.contains("двойная ставка таможенной пошлины не применяется"));
}
