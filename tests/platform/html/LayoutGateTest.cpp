// Every way a shown page's layout can change, driven past the layout's wall on pages laid out just
// under it: the load, the default font set larger and smaller, the zoom by Ctrl+wheel, by
// Ctrl+plus and Ctrl+minus and by zoomIn/zoomOut, the fixed font, the widget's and the
// application's font, the viewer made narrow and wide. Each passes the one guard the load passes
// (LayoutWall.h): the page ends, shown from its beginning to its end or to the line that says it is
// cut, laid out under the wall, and the window's thread is never busy more than 0.1 s of its own
// processor time at a stretch. The same ways are taken on a table whose rows cost the layout much
// for their height, laid out in groups with room between them. Each is shown in the layout probe, so
// that a layout that never ends fails the test instead of holding it.

#include "platform/html/LayoutWall.h"
#include "tests/platform/html/PageGrammar.h"
#include "tests/platform/html/PagesInProbe.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

namespace {

const QString kStart = QStringLiteral("начало");
const QString kEnd = QStringLiteral("конец");

// The ways into the layout after a load, as the probe's steps (LayoutProbe.cpp): the zoom, and the
// fonts and the width.
struct Way {
    const char* name;
    QStringList steps;
};
const Way kZoomWays[] = {
    {"the load alone", {}},
    {"four notches of Ctrl+wheel in", {"wheel:4"}},
    {"twelve notches of Ctrl+wheel in", {"wheel:12"}},
    {"four notches of Ctrl+wheel out", {"wheel:-4"}},
    {"Ctrl+plus four times", {"keys:4"}},
    {"Ctrl+minus four times", {"keys:-4"}},
    {"zoomIn(6)", {"zoom:6"}},
    {"zoomed in, out and in again", {"wheel:3", "keys:-6", "zoom:5"}},
};
const Way kFontAndWidthWays[] = {
    {"the default font made larger", {"font:24"}},
    {"the default font made smaller", {"font:7"}},
    {"the fixed font", {"fixed-font:DejaVu Sans Mono"}},
    {"the widget's font made larger", {"widget-font:40"}},
    {"the application's font made larger", {"application-font:40"}},
    {"the viewer made narrow", {"width:150"}},
    {"the viewer made wide", {"width:3000"}},
    {"narrow, then zoomed in", {"width:150", "wheel:4"}},
    {"scrolled to the end, then made wide", {"scroll:100", "width:3000"}},
    {"scrolled to the end, then made narrow", {"scroll:100", "width:150"}},
};

// html shown in the probe with options, its longest block the lesser of two showings when the
// first passes 0.1 s; the outcome of the first showing.
KordoTest::ProbedPage shownInProbe(const QString& html, const QStringList& options) {
    const auto show = [&] {
        return KordoTest::ShowInProbe(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), {html}, options, 120000)
            .front();
    };
    KordoTest::ProbedPage page = show();
    if (page.outcome == KordoTest::ProbedPage::Outcome::Shown)
        page.blockMs = KordoTest::LesserBlockOfTwo(page.blockMs, 100, [&] {
            const KordoTest::ProbedPage again = show();
            return again.outcome == KordoTest::ProbedPage::Outcome::Shown ? again.blockMs : -1;
        });
    return page;
}

// Shows each page after each way, and checks what was shown.
template <size_t N> void ShowEachWay(const char* pageName, const QString& html, const Way (&ways)[N]) {
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(pageName) + ", " + way.name);
        QStringList options = {QStringLiteral("--height")};
        for (const QString& step : way.steps)
            options << QStringLiteral("--then") << step;
        const KordoTest::ProbedPage page = shownInProbe(html, options);
        ASSERT_EQ(page.outcome, KordoTest::ProbedPage::Outcome::Shown)
            << KordoTest::OutcomeName(page.outcome) << ": " << page.ending.toStdString();
        std::printf("[ figure   ] %s, %s: longest block %.1f ms\n", pageName, way.name, page.blockMs);
        EXPECT_LE(page.blockMs, 100) << "ms of the window's thread in one block";
        // The probe's line: the height laid out, a tab, the text.
        const qsizetype tab = page.text.indexOf(u'\t');
        ASSERT_GT(tab, 0) << page.text.left(100).toStdString();
        EXPECT_LE(page.text.left(tab).toDouble(), platform::html::kLayoutGuardPx) << "pixels laid out";
        const QString text = page.text.mid(tab + 1).trimmed();
        EXPECT_TRUE(text.startsWith(kStart)) << text.left(100).toStdString();
        EXPECT_TRUE(text.endsWith(kEnd) || text.contains(QStringLiteral("показано начало")))
            << text.right(100).toStdString();
    }
}

// A cell a pixel wide of 500,000 short words: 7,000,000 pixels at the viewer's font, past the wall
// a few points larger.
QString column() {
    return "<table width=1><tr><td>" + kStart + ' ' + QString("a ").repeated(500000) + "</table><p>" + kEnd +
           "</p>";
}

// Paragraphs of a hundred short lines: some 5,600,000 pixels at the viewer's font, past the wall a
// few points larger.
QString paragraphs() {
    return "<p>" + kStart + "</p>" + QString("<p>" + QString("x<br>").repeated(99) + "x</p>").repeated(4000) +
           "<p>" + kEnd;
}

// 200 rows of 40 columns of long words: rows that cost the layout much for their height, laid out in
// groups of the table's parts with room below each group until the layout passed it; the room
// stands again for a new width.
QString costlyRows() {
    QString html = "<p>" + kStart + "</p><table border=1>";
    for (int r = 0; r < 200; ++r) {
        html += "<tr>";
        for (int c = 0; c < 40; ++c)
            html += QString("<td>Таможенная%1стоимость%2</td>").arg(r).arg(c);
        html += "</tr>";
    }
    return html + "</table><p>" + kEnd + "</p>";
}

TEST(LayoutGate, AColumnOfWordsUnderTheWallIsZoomedThroughTheGuard) {
    ShowEachWay("a column of words", column(), kZoomWays);
}

TEST(LayoutGate, AColumnOfWordsUnderTheWallTakesFontsAndWidthsThroughTheGuard) {
    ShowEachWay("a column of words", column(), kFontAndWidthWays);
}

TEST(LayoutGate, ParagraphsUnderTheWallAreZoomedThroughTheGuard) {
    ShowEachWay("paragraphs", paragraphs(), kZoomWays);
}

TEST(LayoutGate, ParagraphsUnderTheWallTakeFontsAndWidthsThroughTheGuard) {
    ShowEachWay("paragraphs", paragraphs(), kFontAndWidthWays);
}

TEST(LayoutGate, ATableOfCostlyRowsIsZoomedThroughTheGuard) {
    ShowEachWay("a table of costly rows", costlyRows(), kZoomWays);
}

TEST(LayoutGate, ATableOfCostlyRowsTakesFontsAndWidthsThroughTheGuard) {
    ShowEachWay("a table of costly rows", costlyRows(), kFontAndWidthWays);
}

// Pages of the page grammar (PageGrammar.h) that once held the window's thread in one step of the
// layout: a table cut into parts of tables twenty deep, tall at first and 15 pixels each further
// down (290 to 460 ms, then 80 to 130 ms where folded rooms had moved the rest without laying it
// out); a cell of thousands of 4,001-letter words, its rows in groups with room, 10,000 pixels wide
// (100 to 140 ms). Each is loaded and taken through the steps it names, as the generator did.
TEST(LayoutGate, PagesOfCutTablesTheGeneratorFoundAreLaidOutInShortSteps) {
    for (const quint64 seed : {0x086e'e392'd85a'45b5ull, 0x086e'e392'd85a'4692ull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QString html = KordoTest::WritePage(KordoTest::ChoicesOfSeed(seed), 4 << 20).html;
        const KordoTest::ProbedPage page = shownInProbe(html, {QStringLiteral("--pictures")});
        ASSERT_EQ(page.outcome, KordoTest::ProbedPage::Outcome::Shown)
            << KordoTest::OutcomeName(page.outcome) << ": " << page.ending.toStdString();
        std::printf("[ figure   ] seed %llx: longest block %.1f ms\n", static_cast<unsigned long long>(seed),
                    page.blockMs);
        EXPECT_LE(page.blockMs, 100) << "ms of the window's thread in one block";
        EXPECT_TRUE(KordoTest::ShowsItsBeginning(page.text)) << page.text.left(100).toStdString();
        EXPECT_TRUE(KordoTest::ShowsItsEndOrSaysItIsCut(page.text)) << page.text.right(100).toStdString();
    }
}

// Pages of the page grammar whose layout never ended. One fits the window once laid out but is
// taller while it is laid out (the room of its cut tables), at a smaller font: the scroll bar, let
// go at the end of the layout, came back during the layout anew at the wider width, and so on. In
// the other, Qt laid the page out to its end at once at a new width, past a room no step then
// folded.
TEST(LayoutGate, PagesWhoseLayoutNeverEndedEndIt) {
    for (const quint64 seed : {0xc893'1bc8'c2b6'5716ull, 0xc1a5'7fe8'7777'd232ull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QString html = KordoTest::WritePage(KordoTest::ChoicesOfSeed(seed), 4 << 20).html;
        const KordoTest::ProbedPage page =
            KordoTest::ShowInProbe(QStringLiteral(KORDO_HTML_LAYOUT_PROBE), {html}, {}, 20000).front();
        ASSERT_EQ(page.outcome, KordoTest::ProbedPage::Outcome::Shown)
            << KordoTest::OutcomeName(page.outcome) << ": " << page.ending.toStdString();
        EXPECT_TRUE(KordoTest::ShowsItsBeginning(page.text)) << page.text.left(100).toStdString();
        EXPECT_TRUE(KordoTest::ShowsItsEndOrSaysItIsCut(page.text)) << page.text.right(100).toStdString();
    }
}

} // namespace
