// The page the viewer lays out is written from its own reading: what a reader of names as written
// would miss (escapes, upper case, comments, references) reaches the bounds plainly, what the
// viewer does not show is left out, and ordinary pages look as they did.

#include "platform/html/CanonicalPage.h"
#include "platform/html/GeometryBounds.h"
#include "platform/html/HeightBudget.h"
#include "platform/html/ImageSizes.h"
#include "platform/html/LayoutWall.h"
#include "platform/html/LongTables.h"
#include "platform/html/LongWords.h"
#include "platform/html/ViewerDocument.h"
#include "tests/platform/html/ShownViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/QStringPrinter.h"

using namespace platform::html;

namespace {

// What the layout is given for html, but for the cuts of long words, tables and paragraphs.
QString read(const QString& html) {
    return CanonicalPage(html);
}

TEST(CanonicalPage, TheLayoutSeesOnlyWhatTheViewerRead) {
    const struct {
        const char* name;
        QString html, expected;
    } cases[] = {
        {"an escaped name", "<td style=\"padd\\69ng:1000000000px\">", "<td style=\"padding: 300px\">"},
        {"an escape ended by a blank", "<td style=\"padd\\69 ng:1e9px\">", "<td style=\"padding: 300px\">"},
        {"an escaped plain letter", "<td style='\\padding:1e9px'>", "<td style=\"padding: 300px\">"},
        {"upper case", "<TD STYLE=\"PADDING:1E9PX\">", "<td style=\"padding: 300px\">"},
        {"an upper-case escape", "<td style=\"PADD\\49NG:1e9px\">", "<td style=\"padding: 300px\">"},
        {"escaped digits", "<td style=\"padding:1\\30 00000000px\">", "<td style=\"padding: 300px\">"},
        {"a comment in the value", "<td style=\"padding:/**/1e9px\">", "<td style=\"padding: 300px\">"},
        {"a comment in the name", "<td style=\"pad/**/ding:1e9px;color:red\">", "<td style=\"color: red\">"},
        {"important", "<td style=\"padding:1e9px!IMPORTANT\">", "<td style=\"padding: 300px !important\">"},
        {"a reference in the name", "<td style=\"padd&#x69;ng:1e9px\">", "<td style=\"padding: 300px\">"},
        {"an escaped delimiter", "<td style=\"color:red\\;padding:1e9px\">", "<td>"},
        {"a style element",
         "<style><!-- TD { PADD\\49NG: 1e9px } @media print { p { margin: 1e9px } } p, h1 > b {margin:2px;"
         "mso-x:1} --></style>",
         "<style>TD { padding: 300px }\np, h1 &gt; b { margin: 2px }\n</style>"},
        {"unknown properties",
         "<p style=\"mso-margin-top-alt:auto;FONT-FAMILY:&quot;Times New Roman&quot;\">",
         "<p style=\"font-family: 'Times New Roman'\">"},
        {"unknown tags and attributes, comments and scripts",
         "<section onclick=\"x()\"><o:p>a</o:p><!-- c --><script>b()</script><P ALIGN=center "
         "Data-X=1>c</section>",
         "a<!----><p align=\"center\">c"},
        {"the first of two attributes", "<td width=1 WIDTH=2 Colspan=3>", "<td width=\"1\" colspan=\"3\">"},
        {"references in lengths", "<table cellspacing=\"&#49;000000000\">", "<table cellspacing=\"300\">"},
        {"references in a style", "<td style=\"padding:&#x31;000000000px\">",
         "<td style=\"padding: 300px\">"},
        {"a second colspan of a cell", "<table><tr><td colspan=3 colspan=100000>a</table>",
         "<table><tr><td colspan=\"3\">a</table>"},
        {"references kept elsewhere", "<a href='doc?a=1&amp;b=\"2\"' name=x />",
         "<a href=\"doc?a=1&amp;b=&quot;2&quot;\" name=\"x\" />"},
        {"a \"<\" that starts no tag", "a < b <= c", "a &lt; b &lt;= c"},
        {"references resolved, but for the four that stay escaped",
         "<p title=\"&eacute;&#0000000065; &#60;&amp;\">&eacute; &#x416;&#0000000065;&#150; "
         "&AMP;&#60;&gt;&quot; "
         "&unknown; &#xD800;",
         "<p title=\"éA &lt;&amp;\">é ЖA– &amp;&lt;&gt;&quot; &amp;unknown; \uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.html), c.expected) << c.name;
    // Read twice, a page is read as once.
    for (const auto& c : cases)
        EXPECT_EQ(read(read(c.html)), read(c.html)) << c.name;
}

// The demonstration documents, and pages shaped as office programs, registers and long documents
// write them.
QStringList ordinaryPages() {
    QStringList pages;
    const QDir docs(QStringLiteral(KORDO_DEMO_DOCS));
    for (const QString& name : docs.entryList({QStringLiteral("*.htm")})) {
        QFile file(docs.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        pages << QString::fromUtf8(file.readAll()); // the sources, in UTF-8
    }
    EXPECT_GE(pages.size(), 30);
    pages
        << "<html><head><style><!--\n/* Font Definitions */\n@font-face {font-family:Calibri;}\n"
           "p.MsoNormal, li.MsoNormal {margin:0cm; margin-bottom:.0001pt; font-size:12.0pt;"
           "font-family:\"Times New Roman\",serif; mso-fareast-language:RU;}\n@page WordSection1 "
           "{size:595.3pt 841.9pt;}\ndiv.WordSection1 {page:WordSection1;}\n--></style></head><body lang=RU>"
           "<div class=WordSection1><p class=MsoNormal align=center style='text-align:center'><b><span "
           "style='font-size:14.0pt;mso-bidi-font-size:12.0pt'>ПОСТАНОВЛЕНИЕ<o:p></o:p></span></b></p>"
           "<p class=MsoNormal style='text-indent:35.4pt;line-height:150%'>Статья&nbsp;1. Текст &laquo;"
           "статьи&raquo;, a&lt;b.</p><table class=MsoTableGrid border=1 cellspacing=0 cellpadding=0 "
           "style='border-collapse:collapse;border:none'><tr><td width=319 valign=top style='width:239.25pt;"
           "border:solid windowtext 1.0pt;padding:0cm 5.4pt 0cm 5.4pt'><p class=MsoNormal>Код</p></td>"
           "<td width=319 valign=top><p class=MsoNormal>8703&nbsp;23&nbsp;198&nbsp;1</p></td></tr></table>"
           "</div></body></html>";
    QString register_ = "<html><body><h3>Реестр</h3><table border=1 cellpadding=3>";
    for (int i = 1; i <= 3000; ++i)
        register_ +=
            QString("<tr><td>%1<td>8703231981<td bgcolor=\"#eeeeee\">Автомобиль &laquo;Модель %1&raquo;"
                    "<td><a href=\"https://example.org/doc?id=%1&amp;x=y\">ссылка</a></tr>")
                .arg(i);
    pages << register_ + "</table></body></html>";
    QString licences = "<html><head><title>Licences</title></head><body><h1>Licences</h1>";
    for (int i = 1; i <= 300; ++i)
        licences +=
            QString("<div class=\"package\"><h2><a name=\"p%1\">package-%1</a></h2><div><p>Permission is "
                    "<a href=\"https://example.org/p%1\">granted</a>.</p><ul><li>copy<li>merge</ul>"
                    "<pre>THE SOFTWARE IS PROVIDED \"AS IS\"\n  WITHOUT WARRANTY</pre></div></div>")
                .arg(i);
    pages << licences + "</body></html>";
    return pages;
}

TEST(CanonicalPage, OrdinaryPagesShowTheSameTextAndLook) {
    for (const QString& html : ordinaryPages()) {
        SCOPED_TRACE(html.left(80).toStdString());
        // A style sheet in a comment, as office programs write it, is read as browsers read it.
        QString asRead = html;
        asRead.replace("<style><!--", "<style>").replace("--></style>", "</style>");
        QTextDocument before;
        before.setHtml(asRead);
        QTextDocument after;
        after.setHtml(CanonicalPage(html));
        QTextDocument asWritten;
        asWritten.setHtml(html);
        EXPECT_EQ(after.toPlainText(), asWritten.toPlainText());
        // The formats the layout is given: the same.
        EXPECT_EQ(after.toHtml(), before.toHtml());
        // Far under the height budget, at the width of a narrow window too, and laid out at any width.
        EXPECT_FALSE(HoldToHeightBudget(after, 400));
        const std::atomic_bool never{false};
        const WallHold held = HoldUnderLayoutWall(after, 400, never);
        EXPECT_FALSE(held.cut);
        EXPECT_EQ(held.leastWidth, 0);
    }
}

using ShownPage = KordoTest::ShownViewerTest;

// Qt matches every element against every style sheet before it: a sheet repeated in every cell
// made a 1 MB page take a minute to read. A repeat of the sheet just kept changes nothing and is
// left out; past kMaxStyleSheets, sheets are left out. The cells keep their style.
TEST(CanonicalPage, StyleSheetsThatChangeNothingAreLeftOut) {
    const QString red = "<style>td { color: red }</style>";
    const QString bold = "<style>td { font-weight: bold }</style>";
    const QString cell = "<td>ячейка";
    const auto sheets = [](const QString& page) { return CanonicalPage(page).count("<style>"); };
    EXPECT_EQ(sheets("<table><tr>" + (red + cell).repeated(5000) + "</table>"), 1);
    EXPECT_EQ(sheets("<table><tr>" + (red + cell + bold + cell).repeated(100) + "</table>"), 200);
    QString many;
    for (int i = 0; i < 300; ++i)
        many += QString("<style>p.c%1 { color: red }</style>").arg(i);
    EXPECT_EQ(sheets(many), kMaxStyleSheets);

    QTextDocument document;
    document.setHtml(CanonicalPage("<table><tr>" + (red + cell).repeated(50) + "</table>"));
    const QTextTable* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->cellAt(0, 49).firstCursorPosition().charFormat().foreground().color(), QColor(Qt::red));
}

TEST(CanonicalPage, APageShowsItsFirstImagesOnly) {
    const QString image = "<img src=\"1x1.png\" width=16>";
    for (const int count : {kMaxImages, kMaxImages + 1, 5 * kMaxImages}) {
        SCOPED_TRACE(count);
        const QString page = CanonicalPage("<p>начало " + image.repeated(count) + " конец</p>");
        EXPECT_EQ(page.count("<img"), std::min(count, kMaxImages));
        EXPECT_TRUE(page.endsWith(" конец</p>"));
    }
}

TEST_F(ShownPage, AStyleElementLeftInACommentEndsAtItsClosingTag) {
    viewer.loadFromString("<style><!-- p { color: red }</style><p>Текст после стиля</p>");
    viewer.waitForLoaded();
    EXPECT_EQ(viewer.toPlainText(), "Текст после стиля");
}

TEST_F(ShownPage, OrdinaryPagesKeepTheirWrapAndAllTheirText) {
    for (const QString& html : ordinaryPages()) {
        SCOPED_TRACE(html.left(80).toStdString());
        viewer.resize(150, 600);
        viewer.loadFromString(html);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        EXPECT_EQ(viewer.lineWrapMode(), QTextEdit::WidgetWidth);
        QTextDocument asWritten;
        asWritten.setHtml(CanonicalPage(html));
        // The same letters (long tables are shown in parts).
        const auto letters = [](QString text) {
            text.removeIf([](QChar c) { return c.isSpace(); });
            return text;
        };
        EXPECT_EQ(letters(viewer.toPlainText()), letters(asWritten.toPlainText()));
        viewer.resize(800, 600);
    }
}

// A character reference of each kind shows as its character, whole, wherever the text is cut
// next to it: at the break of a long word, where a long table's cell goes on in its next part,
// and where a long page's first part ends.
struct ReferenceShown {
    const char* name;
    QString reference, shown;
};
const ReferenceShown kReferences[] = {
    {"named", "&eacute;", "é"},
    {"escaped", "&amp;", "&"},
    {"decimal", "&#1046;", "Ж"},
    {"hex", "&#x416;", "Ж"},
    {"zero-padded", "&#0000000065;", "A"},
    {"zero-padded long", "&#x" + QString(60, u'0') + "41;", "A"},
    {"without a semicolon", "&#1046", "Ж"},
    {"past the first plane", "&#x1F600;", "\U0001F600"},
    {"of windows-1252", "&#150;", "–"},
    {"a surrogate", "&#xD800;", "\uFFFD"},
    {"past Unicode", "&#x110000;", "\uFFFD"},
    {"of nothing", "&#0;", "\uFFFD"},
};

// The text shown without the breaks the viewer added, nor the ends of the parts of a long paragraph.
QString withoutAddedBreaks(QString text) {
    return text.remove(QChar(kShownWordBreak)).remove(u'\n');
}

TEST_F(ShownPage, AReferenceShowsWholeAtTheBreakOfALongWord) {
    for (const ReferenceShown& r : kReferences) {
        SCOPED_TRACE(r.name);
        viewer.loadFromString("<p>" + QString(kMaxWordLength - 1, u'a') + r.reference + "bbb</p>");
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        const QString expected = QString(kMaxWordLength - 1, u'a') + r.shown + "bbb";
        const QString shown = viewer.document()->toPlainText();
        EXPECT_EQ(withoutAddedBreaks(shown), expected);
        EXPECT_EQ(shown.indexOf(QChar(kShownWordBreak)), kMaxWordLength - 1 + r.shown.size());
    }
}

TEST(LongTables, AReferenceShowsWholeWhereACellGoesOnInItsNextPart) {
    for (const ReferenceShown& r : kReferences) {
        SCOPED_TRACE(r.name);
        const QString page = CanonicalPage("<table><tr><td>" + QString(300, u'a') + r.reference +
                                           QString(100, u'b') + "</table>");
        const QString whole = QString(300, u'a') + r.shown + QString(100, u'b');
        // Cut costs that cut the cell anywhere from well before the reference to well after.
        std::set<qsizetype> cutAfter; // characters of the first part
        for (qint64 cost = 1100; cost <= 1500; ++cost) {
            QTextDocument document;
            document.setHtml(
                SplitLongTables(page, kMaxTablePartCells, kMaxRowCells, kWideRowPieceCells, cost));
            QStringList parts = document.toPlainText().split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(parts.join(QString()), whole) << cost;
            cutAfter.insert(parts.front().size());
        }
        EXPECT_TRUE(cutAfter.contains(300)) << "a cut before the reference";
        EXPECT_TRUE(cutAfter.contains(300 + r.shown.size())) << "a cut after it";
    }
}

// The first part of a long page ends before a reference its first kFirstPartChars characters end in.
TEST_F(ShownPage, AReferenceShowsWholeAtTheEndOfALongPagesFirstPart) {
    for (const ReferenceShown& r : kReferences) {
        SCOPED_TRACE(r.name);
        const qsizetype before = kFirstPartChars - 3 - r.reference.size() / 2; // past "<p>"
        const QString page = "<p>" + QString(before, u'a') + r.reference + " " +
                             QString(kAtOnceChars, u'b').replace(50, 1, u' ');
        QString firstPart;
        QObject connectionScope; // ends the connection however the test ends
        QObject::connect(&viewer, &HtmlViewer::firstScreenShown, &connectionScope,
                         [&] { firstPart = viewer.document()->toPlainText(); });
        viewer.loadFromString(page);
        ASSERT_TRUE(viewer.isLoading());
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        EXPECT_EQ(withoutAddedBreaks(firstPart), QString(before, u'a'));
        EXPECT_EQ(withoutAddedBreaks(viewer.document()->toPlainText()).mid(before - 1, r.shown.size() + 2),
                  "a" + r.shown + " ");
    }
}

TEST(HeightBudget, PastTheBudgetEverythingIsOfTheOrdinarySize) {
    // 30 paragraphs of 10 images 10,000 pixels tall, margins of 1,000 pixels and large letters,
    // against a budget of 1,000,000 pixels: the first ten or so keep what they declare.
    const QString paragraph = "<p style=\"margin:1000px 0; font-size:100px; line-height:300%\">" +
                              QString("<img src=\"x.png\" width=20 height=10000>").repeated(10) + "слово</p>";
    QTextDocument document;
    document.setHtml(paragraph.repeated(30));
    const double before = EstimatedHeight(document, 800);
    EXPECT_GT(before, 3'000'000);
    EXPECT_TRUE(HoldToHeightBudget(document, 800, 1'000'000));
    EXPECT_LT(EstimatedHeight(document, 800), 1'200'000);
    EXPECT_EQ(document.toPlainText().count("слово"), 30);
    const QTextBlock first = document.firstBlock();
    const QTextBlock last = document.lastBlock();
    EXPECT_EQ(first.blockFormat().topMargin(), 1000);
    EXPECT_EQ(last.blockFormat().topMargin(), 0);
    EXPECT_EQ(last.blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));
    for (auto it = last.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat chars = it.fragment().charFormat();
        if (chars.isImageFormat())
            EXPECT_LT(chars.toImageFormat().height(), 50);
        else
            EXPECT_LE(chars.fontPointSize(), document.defaultFont().pointSizeF());
    }
    // Read again, the document is within the budget.
    EXPECT_FALSE(HoldToHeightBudget(document, 800, 1'200'000));
}

// The guard against the layout's wall, at a wall of 100,000 pixels: the document is laid out by
// Qt and cut where that layout passes it, keeping its beginning, with a last line that says so.
TEST(LayoutWall, TextPastTheGuardIsCutWhereQtsLayoutPassesIt) {
    const struct {
        const char* name;
        QString html;
        bool table;
    } cases[] = {
        {"line breaks", QString("<p>" + QString("0101210000<br>").repeated(1000) + "</p>").repeated(20),
         false},
        {"paragraphs", QString("<p>0101210000</p>").repeated(20000), false},
        {"a table below the cut",
         QString("<p>0101210000</p>").repeated(20000) + "<table><tr><td>a<td>b</table>", false},
        {"one cell of many lines",
         "<table><tr><td>" + QString("0101210000<br>").repeated(20000) + "<td>b</table><p>после</p>", true},
        {"rows of a table", "<table>" + QString("<tr><td>0101210000<td>x").repeated(20000) + "</table>",
         true},
    };
    const std::atomic_bool never{false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        document.setHtml(c.html);
        ASSERT_GT(MostHeightAtAnyWidth(document), 100'000);
        int layouts = 0; // each measure's layout is made, and dropped
        QObject::connect(&document, &QTextDocument::documentLayoutChanged, [&] { ++layouts; });
        const WallHold held = HoldUnderLayoutWall(document, 800, never, 100'000);
        EXPECT_TRUE(held.cut);
        EXPECT_TRUE(document.toPlainText().trimmed().startsWith("0101210000"));
        EXPECT_EQ(document.rootFrame()->childFrames().size(), c.table ? 1 : 0);
        const QString last = document.lastBlock().text();
        EXPECT_TRUE(last.startsWith("Документ слишком длинный для показа: показано начало, примерно "))
            << last.toStdString();
        EXPECT_TRUE(last.endsWith(" знаков.")) << last.toStdString();
        const qsizetype shown = document.toPlainText().count("0101210000");
        EXPECT_GT(shown, 1000);
        EXPECT_LT(shown, 20000);
        // Laid out by Qt no narrower than it was measured at, what is left stays under the guard.
        const double least = held.leastWidth;
        EXPECT_GE(least, 800);
        // Lines this short take as much height wider: a page of many is not widened for nothing.
        // Nor is it measured a third time at its own width: where the first measure cut it is kept.
        if (!c.table) {
            EXPECT_EQ(least, 800);
        }
        EXPECT_LE(layouts, 2 * 2);
        document.setPageSize(QSizeF(least, -1));
        EXPECT_LE(document.documentLayout()->documentSize().height(), 100'000);
    }
}

// A measure that takes longer than it may ends where it got: the document is cut after the last
// element it laid out, its beginning kept, with the line that says so.
TEST(LayoutWall, AMeasureOutOfTimeCutsWhereItGot) {
    const QString html = QString("<p>0101210000</p>").repeated(20000);
    const std::atomic_bool never{false};
    QTextDocument whole, cut;
    whole.setHtml(html);
    cut.setHtml(html);
    EXPECT_TRUE(HoldUnderLayoutWall(whole, 800, never, 100'000).cut);
    EXPECT_TRUE(HoldUnderLayoutWall(cut, 800, never, 100'000, 0).cut);
    const qsizetype shown = cut.toPlainText().count("0101210000");
    EXPECT_GE(shown, 1);
    EXPECT_LT(shown, whole.toPlainText().count("0101210000"));
    EXPECT_TRUE(cut.toPlainText().startsWith("0101210000"));
    EXPECT_TRUE(cut.lastBlock().text().startsWith("Документ слишком длинный для показа: показано начало"));
}

// A page measured before at a width, with what the measure found kept, is held as it was then
// without a measure: cut where that measure ran out of time (however much time this one would have),
// or left whole. A cut where the layout passed the guard, and another width, are measured again.
// Nothing is given for tables laid out alone: the measure lays the table out.
TEST(LayoutWall, APageMeasuredBeforeIsHeldAsItWasWithoutAMeasure) {
    const QString paragraphs = QString("<p>0101210000</p>").repeated(20000);
    const QString rows = "<table>" + QString("<tr><td>0101210000<td>x").repeated(500) + "</table>";
    const std::atomic_bool never{false};
    struct Held {
        WallHold hold;
        QString text;
        int layouts = 0;
    };
    const auto hold = [&](const QString& html, double width, double mostMeasureMs, WallMemory& memory) {
        QTextDocument document;
        document.setHtml(html);
        Held held;
        QObject::connect(&document, &QTextDocument::documentLayoutChanged, [&] { ++held.layouts; });
        held.hold = HoldUnderLayoutWall(document, width, never, 100'000, mostMeasureMs, &memory, 0);
        held.text = document.toPlainText();
        return held;
    };
    const struct {
        const char* name;
        QString html;
        double firstMostMs; // of the first measure
        bool cut;
        bool measuredAgain;
    } cases[] = {
        {"cut by time", paragraphs, 0, true, false},
        {"left whole", rows, 1e9, false, false},
        {"cut where the layout passed the guard", paragraphs, 1e9, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WallMemory memory;
        const Held first = hold(c.html, 800, c.firstMostMs, memory);
        ASSERT_EQ(first.hold.cut, c.cut);
        ASSERT_GT(first.layouts, 0);
        const Held again = hold(c.html, 800, 1e9, memory);
        EXPECT_EQ(again.layouts > 0, c.measuredAgain);
        EXPECT_EQ(again.hold.cut, first.hold.cut);
        EXPECT_EQ(again.hold.leastWidth, first.hold.leastWidth);
        EXPECT_EQ(again.text, first.text);
        // At another width the page is measured.
        const Held wider = hold(c.html, 1000, 1e9, memory);
        EXPECT_GT(wider.layouts, 0);
    }
}

// Wherever the cut falls, the page shows its beginning whole, up to the cut, and its last line counts
// the characters a reader sees (and the pictures), shown against the whole. The words are numbered:
// the shown ones are the first, in order. A table within a cell is cut as one of the page's own,
// and the cells of a first row trimmed to the measure's bound leave the room short ones do not
// need to the long one. The pages are cut at a wall of 100,000 pixels, but for one built as the
// viewer builds it, cut at the real wall.
TEST(LayoutWall, ACutKeepsThePagesBeginningAndCountsWhatIsShown) {
    const auto words = [](const QString& before, const QString& after, int count) {
        QString page;
        for (int i = 1; i <= count; ++i)
            page += before + QStringLiteral("w%1").arg(i) + after;
        return page;
    };
    const QString tall = "style=\"line-height:500px\"";
    const QString cell = "<table width=1><tr><td " + tall + ">" + words("", " ", 20000);
    // Within a narrow table's cell, as the first thing it holds.
    const auto within = [](const QString& inner) { return "<table width=1><tr><td>" + inner; };
    // A long cell after a hundred short ones, and what those show.
    const QString afterShortOnes =
        "<table width=1><tr>" + QString("<td>y").repeated(100) + cell.mid(cell.indexOf("<td"));
    const QString shortOnes = QString("y ").repeated(100);
    const QString picture = "<img src=\"x.png\" width=10 height=3000>";
    const struct {
        const char* name;
        QString html;
        int words;
        bool images = false;  // one a word
        QString besides = {}; // shown after the words
        QString before = {};  // and before them
        bool built = false;   // as the viewer builds it
        int least = 10;       // the fewest words shown
    } cases[] = {
        {"paragraphs", words("<p>", "</p>", 20000), 20000},
        {"line breaks", "<p>" + words("", "<br>", 20000) + "</p>", 20000},
        {"one cell", cell + "</table>", 20000},
        {"one cell built", cell + "</table>", 20000, false, {}, {}, true},
        {"one cell beside another", cell + "<td>x</table>", 20000, false, "x"},
        {"a table within a cell", within(cell) + "</table></table>", 20000},
        {"a table within a cell, measured whole",
         within(cell.left(cell.indexOf(" w2001 ") + 1)) + "</table></table>", 2000},
        {"a table within a cell within a cell", within(within(cell)) + "</table></table></table>", 20000},
        {"one cell after many short ones", afterShortOnes, 20000, false, {}, shortOnes, false, 50},
        {"rows", "<table>" + words("<tr><td " + tall + ">", "", 400) + "</table>", 400},
        {"rows of two cells", "<table>" + words("<tr><td " + tall + ">", "<td>", 400) + "</table>", 400},
        {"a list", "<ul>" + words("<li " + tall + ">", "", 400) + "</ul>", 400},
        {"pictures", words("<p>", picture + "</p>", 100), 100, true},
    };
    const std::atomic_bool never{false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QTextDocument> document;
        if (c.built) {
            DocumentRequest request{.text = c.html};
            request.page = {800, QTextOption()};
            document = BuildDocument(request, never);
            ASSERT_TRUE(document);
        } else {
            document = std::make_unique<QTextDocument>();
            document->setHtml(c.html);
            EXPECT_TRUE(HoldUnderLayoutWall(*document, 800, never, 100'000).cut);
        }
        const QString notice = document->lastBlock().text();
        const QRegularExpression count(
            QStringLiteral("^Документ слишком длинный для показа: показано начало, "
                           "примерно ([0-9\u00A0]+) из ([0-9\u00A0]+) знаков"
                           "(?: и ([0-9\u00A0]+) из ([0-9\u00A0]+) рисунков)?\\.$"));
        const QRegularExpressionMatch match = count.match(notice);
        ASSERT_TRUE(match.hasMatch()) << notice.toStdString();
        const auto number = [&](int n) { return match.captured(n).remove(QChar(0x00A0)).toLongLong(); };
        QString shown;
        for (QTextBlock b = document->begin(); b != document->lastBlock(); b = b.next())
            shown += b.text() + u' ';
        const qsizetype images = shown.count(QChar::ObjectReplacementCharacter);
        shown.remove(QChar::ObjectReplacementCharacter);
        shown.replace(QChar::LineSeparator, u' ');
        QStringList seen = shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const QStringList besides = c.besides.split(u' ', Qt::SkipEmptyParts);
        const QStringList before = c.before.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(seen.size(), before.size() + besides.size());
        EXPECT_EQ(seen.mid(seen.size() - besides.size()), besides);
        EXPECT_EQ(seen.first(before.size()), before);
        seen = seen.mid(before.size(), seen.size() - before.size() - besides.size());
        ASSERT_GT(seen.size(), c.least);
        ASSERT_LT(seen.size(), c.words);
        qint64 letters = (before + besides).join(QString()).size(), allLetters = letters;
        for (qsizetype i = 0; i < seen.size(); ++i) {
            ASSERT_EQ(seen[i], QStringLiteral("w%1").arg(i + 1));
            letters += seen[i].size();
        }
        for (int i = 1; i <= c.words; ++i)
            allLetters += QStringLiteral("w%1").arg(i).size();
        EXPECT_EQ(number(1), letters);
        EXPECT_EQ(number(2), allLetters);
        EXPECT_EQ(match.captured(3).isEmpty(), !c.images);
        if (c.images) {
            EXPECT_EQ(number(3), images);
            EXPECT_EQ(number(4), c.words);
        }
    }
}

// A first row whose bound at any width is too tall to measure is cut down with its cells sharing
// the room: it keeps the page's beginning, its first cell's first word at least, however many cells
// share it (2,000 cells of three words in lines of 800 pixels: a share under a word's lines), and
// each cell only its own first words.
TEST(LayoutWall, ACutRowOfManyCellsKeepsTheFirstCellsBeginning) {
    QString html = "<table><tr>";
    for (int c = 1; c <= 2000; ++c)
        html += QStringLiteral("<td style=\"font-size:200px;line-height:500px\">c%1w1 c%1w2 c%1w3").arg(c);
    QTextDocument document;
    document.setHtml(html + "</table><p>конец");
    const std::atomic_bool never{false};
    EXPECT_TRUE(HoldUnderLayoutWall(document, 800, never).cut);
    const auto* table = qobject_cast<const QTextTable*>(document.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    for (int c = 0; c < table->columns(); ++c) {
        const QStringList words =
            document.findBlock(table->cellAt(0, c).firstPosition()).text().split(u' ', Qt::SkipEmptyParts);
        if (c == 0) {
            ASSERT_FALSE(words.isEmpty());
        }
        for (qsizetype w = 0; w < words.size(); ++w)
            ASSERT_EQ(words[w], QStringLiteral("c%1w%2").arg(c + 1).arg(w + 1)) << "cell " << c;
    }
    EXPECT_TRUE(document.lastBlock().text().startsWith(
        QStringLiteral("Документ слишком длинный для показа: показано начало")));
}

// Page breaks, between the chapters of a book or the pages of an office document, take no room on
// the screen: the guard passes over them, and they stay for printing.
TEST(LayoutWall, PageBreaksTakeNoRoomOnTheScreen) {
    QTextDocument document;
    document.setHtml(
        QString("<div style=\"page-break-before:always\"><p>" + QString("глава ").repeated(40) + "</p></div>")
            .repeated(12));
    ASSERT_GT(MostHeightAtAnyWidth(document), 100'000);
    const std::atomic_bool never{false};
    EXPECT_FALSE(HoldUnderLayoutWall(document, 800, never, 100'000).cut);
    EXPECT_EQ(document.toPlainText().count("глава"), 12 * 40);
    int breaks = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        breaks += (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    EXPECT_EQ(breaks, 12);
}

// An empty line between two line breaks has the line of its paragraph's font, whatever the font
// of the breaks (as the height budget leaves a paragraph whose text it made smaller).
TEST(LayoutWall, EmptyLinesAreReadInTheirParagraphsFont) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat large, small;
    large.setProperty(QTextFormat::FontPixelSize, 100);
    small.setProperty(QTextFormat::FontPixelSize, 12);
    cursor.setBlockCharFormat(large);
    cursor.insertText(QStringLiteral("строка") + QString(300, QChar::LineSeparator), small);
    const double bound = MostHeightAtWidth(document, 800);
    document.setPageSize(QSizeF(800, -1));
    EXPECT_LE(document.documentLayout()->documentSize().height(), bound);
}

// Read at a width, with the real letters and lines of their fonts, paragraphs of text are bounded
// far closer than at any width: never below the height Qt lays them out at, at any wrap.
TEST(LayoutWall, TextReadAtItsWidthIsNeverTallerThanItsBound) {
    const QString words =
        QString("Товар ввезён по декларации, пошлина уплачена. word iiii WWWW ").repeated(40);
    const QString runs = QString("x").repeated(3000) + " " + QString("Ш").repeated(2000);
    const struct {
        const char* name;
        QString html;
    } cases[] = {
        {"prose", QString("<p>" + words + "</p>").repeated(30)},
        {"sizes and weights",
         "<h1>" + words + "</h1><p style=\"font-size:30px\"><b>" + words + "</b> <i>" + words + "</i></p>"},
        {"lines of a pre",
         "<pre>" + QString("  fn main() {\tprintln!(\"©\");}  ").repeated(30).append('\n').repeated(200) +
             "</pre>"},
        {"line breaks", "<p>" + QString("строка<br>").repeated(500) + "</p>"},
        // An empty line has the line of the paragraph's font.
        {"empty lines of a paragraph in a large font",
         "<p style=\"font-size:100px\">строка<span style=\"font-size:12px\">" +
             QString("<br>").repeated(300) + "</span></p>"},
        {"runs without spaces", "<p>" + runs + "</p>"},
        {"marks the line breaker keeps with the word before",
         "<p>" + QString("a" + QString(" !").repeated(300) + " (» ").repeated(20) + "</p>"},
        {"letters of other fonts", "<p>" + QString("📦 包装 ٱلْعَرَبِيَّة ").repeated(300) + "</p>"},
        {"indents and lists", "<blockquote><p style=\"text-indent:-40px\">" + words +
                                  "</p></blockquote><ul><li>" + words + "<ul><li>" + words +
                                  "</ul></ul><p style=\"margin-left:300px;text-indent:200px\">" + words +
                                  "</p>"},
    };
    for (const auto& c : cases)
        for (const QTextOption::WrapMode wrap :
             {QTextOption::WordWrap, QTextOption::WrapAtWordBoundaryOrAnywhere})
            for (const double width : {800.0, 300.0, 150.0}) {
                SCOPED_TRACE(testing::Message() << c.name << ", wrap " << int(wrap) << ", width " << width);
                QTextDocument document;
                document.setHtml(c.html);
                QTextOption option = document.defaultTextOption();
                option.setWrapMode(wrap);
                document.setDefaultTextOption(option);
                const double bound = MostHeightAtWidth(document, width);
                EXPECT_LE(bound, MostHeightAtAnyWidth(document));
                document.setPageSize(QSizeF(width, -1));
                const double height = document.documentLayout()->documentSize().height();
                EXPECT_LE(height, bound);
                // Close enough to keep long pages of text from being measured.
                if (std::string_view(c.name) == "prose") {
                    EXPECT_LT(bound, 3 * height);
                }
            }
}

// A page of text that only its reading at its width keeps under the guard is left whole, unmeasured,
// no narrower than that reading allows; laid out at that width, it stays under the guard.
TEST(LayoutWall, TextUnderTheGuardAtItsWidthIsLeftWhole) {
    QTextDocument document;
    document.setHtml(QString("<p>" + QString("слово ").repeated(60) + "</p>").repeated(400));
    ASSERT_GT(MostHeightAtAnyWidth(document), 1'000'000);
    const std::atomic_bool never{false};
    const WallHold held = HoldUnderLayoutWall(document, 800, never, 100'000);
    EXPECT_FALSE(held.cut);
    EXPECT_EQ(document.toPlainText().count("слово"), 60 * 400);
    const double least = held.leastWidth;
    EXPECT_GT(least, 50);
    EXPECT_LT(least, 800);
    document.setPageSize(QSizeF(least, -1));
    EXPECT_LE(document.documentLayout()->documentSize().height(), 100'000);
}

// The readings alone decide as the hold does, without laying anything out or changing the page: a
// page under the guard at any width, or at its width, keeps the least width the hold gives it; one
// that must be measured is left for the measure.
TEST(LayoutWall, TheReadingsAloneDecideAsTheHoldDoes) {
    const struct {
        const char* name;
        QString html;
        bool measured;
    } cases[] = {
        {"short", QStringLiteral("<p>слово</p>").repeated(20), false},
        {"text under the guard at its width",
         QString("<p>" + QString("слово ").repeated(60) + "</p>").repeated(400), false},
        {"rows of a table", "<table>" + QString("<tr><td>0101210000<td>x").repeated(20000) + "</table>",
         true},
    };
    const std::atomic_bool never{false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument read, held;
        read.setHtml(c.html);
        held.setHtml(c.html);
        const QString before = read.toHtml();
        int layouts = 0;
        QObject::connect(&read, &QTextDocument::documentLayoutChanged, [&] { ++layouts; });
        const std::optional<WallHold> unmeasured = HoldUnderLayoutWallUnmeasured(read, 800, 100'000);
        EXPECT_EQ(layouts, 0);
        EXPECT_EQ(read.toHtml(), before);
        const WallHold hold = HoldUnderLayoutWall(held, 800, never, 100'000);
        ASSERT_EQ(unmeasured.has_value(), !c.measured);
        if (unmeasured) {
            EXPECT_FALSE(unmeasured->cut);
            EXPECT_FALSE(hold.cut);
            EXPECT_EQ(unmeasured->leastWidth, hold.leastWidth);
        }
    }
}

// Counts the layouts of marks of its kinds, objects in a document's text that the layout asks this
// for the size of as it lays their lines out.
class LaidOutMarks : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int kBefore = QTextFormat::UserObject + 1, kAfter = QTextFormat::UserObject + 2;

    // Watches document: each layout made for it (each measure's) counts the marks it lays out.
    explicit LaidOutMarks(QTextDocument& document) {
        QObject::connect(&document, &QTextDocument::documentLayoutChanged, this, [this, &document] {
            // The layout just made, if any: asking the document for one would make another.
            if (auto* layout = document.findChild<QAbstractTextDocumentLayout*>())
                for (const int kind : {kBefore, kAfter})
                    layout->registerHandler(kind, this);
        });
    }

    // Appends a paragraph of a mark of kind.
    static void mark(QTextCursor& cursor, int kind) {
        cursor.insertBlock();
        QTextCharFormat mark;
        mark.setObjectType(kind);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), mark);
    }

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        ++laidOut[format.objectType()];
        return {4, 4};
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}

    std::map<int, int> laidOut;
};

// A measure lays out only what the readings cannot keep under the guard: the page down to the end
// of a table whose bound at any width passes it (and which is not laid out alone, nothing being
// given for that), not the paragraphs of text after the table, which their reading at the width
// keeps under the guard with all that stands above them. A table at the end is measured with all
// above it. Laid out at the least width the hold gives, the page stays under the guard.
TEST(LayoutWall, AMeasureLaysOutOnlyWhatItsReadingsCannotHold) {
    constexpr double kGuard = 1'000'000;
    const QString words = QString("слово ").repeated(60);
    const struct {
        const char* name;
        int before, after; // paragraphs of text before and after the table
    } cases[] = {
        {"text after a table", 0, 2000},
        {"text before and after a table", 1000, 1000},
        {"a table at the end", 2000, 0},
    };
    const std::atomic_bool never{false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text, a mark, the table, the text, a mark at the end.
        QTextDocument document;
        LaidOutMarks marks(document);
        QTextCursor cursor(&document);
        for (int i = 0; i < c.before; ++i) {
            cursor.insertBlock();
            cursor.insertText(words);
        }
        LaidOutMarks::mark(cursor, LaidOutMarks::kBefore);
        QTextTable* table = cursor.insertTable(2000, 2);
        for (int r = 0; r < table->rows(); ++r)
            table->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("0101210000"));
        cursor.movePosition(QTextCursor::End);
        for (int i = 0; i < c.after; ++i) {
            cursor.insertBlock();
            cursor.insertText(words);
        }
        if (c.after > 0)
            LaidOutMarks::mark(cursor, LaidOutMarks::kAfter);
        ASSERT_GT(MostHeightAtAnyWidth(document), 10 * kGuard);
        ASSERT_FALSE(HoldUnderLayoutWallUnmeasured(document, 800, kGuard));

        const WallHold held = HoldUnderLayoutWall(document, 800, never, kGuard, kMostMeasureMs, nullptr, 0);
        QObject::disconnect(&document, nullptr, &marks, nullptr);
        EXPECT_FALSE(held.cut);
        EXPECT_EQ(document.toPlainText().count("слово"), 60 * (c.before + c.after));
        EXPECT_GT(marks.laidOut[LaidOutMarks::kBefore], 0);
        EXPECT_EQ(marks.laidOut[LaidOutMarks::kAfter], 0);
        ASSERT_GT(held.leastWidth, 0);
        EXPECT_LE(held.leastWidth, 800);
        document.setPageSize(QSizeF(held.leastWidth, -1));
        EXPECT_LE(document.documentLayout()->documentSize().height(), kGuard);
    }
}

// A page of many small tables among long text: read at any width, its tables alone keep it far
// over the guard; laid out, they take little. The measure lays none of the page out, its tables
// read from their heights laid out alone, and the hold keeps a least width at which the page, laid
// out, stays under the guard. A row of long text in each table makes the tables taller the
// narrower the page.
TEST(LayoutWall, SmallTablesAmongLongTextAreReadFromTheirHeightsAlone) {
    constexpr double kGuard = 1'000'000;
    constexpr int kTables = 400, kParagraphs = 5; // of text after each table
    const QString words = QString("слово ").repeated(60);
    QTextDocument document;
    LaidOutMarks marks(document);
    QTextCursor cursor(&document);
    for (int t = 0; t < kTables; ++t) {
        QTextTable* table = cursor.insertTable(3, 2);
        for (int r = 0; r < table->rows(); ++r) {
            table->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("v10.0.0"));
            table->cellAt(r, 1).firstCursorPosition().insertText(
                r == 2 ? words : QStringLiteral("Добавлено в версии"));
        }
        cursor.movePosition(QTextCursor::End);
        LaidOutMarks::mark(cursor, LaidOutMarks::kAfter);
        for (int i = 0; i < kParagraphs; ++i) {
            cursor.insertBlock();
            cursor.insertText(words);
        }
    }
    ASSERT_GT(MostHeightAtAnyWidth(document), 5 * kGuard);
    ASSERT_FALSE(HoldUnderLayoutWallUnmeasured(document, 800, kGuard));

    const std::atomic_bool never{false};
    const WallHold held = HoldUnderLayoutWall(document, 800, never, kGuard);
    QObject::disconnect(&document, nullptr, &marks, nullptr);
    EXPECT_FALSE(held.cut);
    EXPECT_EQ(document.toPlainText().count("слово"), 60 * kTables * (kParagraphs + 1));
    EXPECT_EQ(marks.laidOut[LaidOutMarks::kAfter], 0);
    ASSERT_GT(held.leastWidth, 0);
    EXPECT_LE(held.leastWidth, 800);
    for (const double width : {held.leastWidth, 800.0}) {
        document.setPageSize(QSizeF(width, -1));
        EXPECT_LE(document.documentLayout()->documentSize().height(), kGuard) << width;
    }
}

QByteArray redPng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Images take the size the viewer would give them from their pictures, held to the bounds of a
// declared size, and then count as declared; none is narrower than a pixel, and one of no height
// (one the page hides, of no width) goes: it shows nothing, and costs the layout as one that shows.
TEST(LayoutWall, ImagesTakeTheirSizeFromTheirPicture) {
    QTextDocument document;
    document.setHtml("<p><img src=\"a\" width=10000><img src=\"b\"><img src=\"c\" height=50>"
                     "<img src=\"d\" width=7 height=9><img src=\"missing\"><img src=\"a\" height=16>"
                     "<img src=\"d\" width=0 height=9><img src=\"c\" width=0>.</p>");
    const auto png = redPng;
    QStringList asked;
    const std::atomic_bool never{false};
    SizeImagesFromPictures(
        document,
        [&](const QString& name) -> QByteArray {
            asked << name;
            if (name == "a")
                return png(1, 1000);
            if (name == "b")
                return png(3, 20000);
            if (name == "c")
                return png(20, 10);
            return {};
        },
        never);
    std::vector<QSizeF> sizes;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) {
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            sizes.emplace_back(image.width(), image.height());
        }
    const std::vector<QSizeF> expected = {{10, 10000}, {1, 10000}, {100, 50}, {7, 9}, {1, 1}, {1, 16}};
    EXPECT_EQ(sizes, expected);
    EXPECT_EQ(document.toPlainText(), QString(6, QChar::ObjectReplacementCharacter) + ".");
    EXPECT_EQ(asked, (QStringList{"a", "b", "c", "missing"}));
}

// The first images that float beside the text keep floating; the further ones stand in their line,
// in their order. An image in its line has no frame of its own (the layout would go over every
// frame at each of its steps).
TEST(LayoutWall, OnlyTheFirstImagesAndTablesFloat) {
    QTextDocument document;
    document.setHtml("<p>начало <img src=\"c\" width=8 height=8></p>" +
                     QString("<p><img src=\"a\" align=left width=8 height=8>текст</p>").repeated(100) +
                     QString("<p><img src=\"b\" style=\"float:right\" width=8 height=8></p>").repeated(100) +
                     QString("<pre><img src=\"c\">\n<img src=\"c\" width=8 height=8></pre>"));
    const std::atomic_bool never{false};
    SizeImagesFromPictures(document, {}, never);
    QString floats; // the name of each image, and whether it floats
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                const auto* frame = qobject_cast<QTextFrame*>(document.objectForFormat(image));
                const bool floating = frame && frame->frameFormat().position() != QTextFrameFormat::InFlow;
                EXPECT_EQ(frame != nullptr, floating) << image.name().toStdString();
                floats += floating ? image.name().toUpper() : image.name();
            }
    EXPECT_EQ(floats, "c" + QString("A").repeated(kMaxFloats) + QString("a").repeated(100 - kMaxFloats) +
                          QString("b").repeated(100) + "cc");
    EXPECT_EQ(document.rootFrame()->childFrames().size(), qsizetype(kMaxFloats));

    // So do tables, nested ones too: the first that float, float.
    QTextDocument tables;
    tables.setHtml(QString("<table style=\"float:right\"><tr><td>таблица<table style=\"float:left\"><tr><td>x"
                           "</table></table><p>текст</p>")
                       .repeated(100));
    SizeImagesFromPictures(tables, {}, never);
    std::vector<bool> floating;
    const std::function<void(const QTextFrame*)> read = [&](const QTextFrame* frame) {
        for (const QTextFrame* child : frame->childFrames()) {
            floating.push_back(child->frameFormat().position() != QTextFrameFormat::InFlow);
            read(child);
        }
    };
    read(tables.rootFrame());
    ASSERT_EQ(floating.size(), 200u);
    EXPECT_EQ(std::count(floating.begin(), floating.begin() + kMaxFloats, true), kMaxFloats);
    EXPECT_EQ(std::count(floating.begin() + kMaxFloats, floating.end(), true), 0);
}

using PicturesShown = KordoTest::ShownViewerTest;

// A picture of millions of pixels is decoded off the window's thread: a short page that shows one
// is built off it (the load call returns before it is done), and shown with its pictures decoded.
// Both take the size their picture gives.
TEST_F(PicturesShown, ALargePictureComesOnceDecodedElsewhere) {
    viewer.setImageRequestHandler(
        [](const QString& name) { return name == "big" ? redPng(2000, 1000) : redPng(16, 8); });
    viewer.loadFromString("<p><img src=\"small\"><img src=\"big\"></p>");
    EXPECT_TRUE(viewer.isLoading());
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 30000));
    std::vector<QSizeF> sizes;
    for (auto it = viewer.document()->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) {
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            sizes.emplace_back(image.width(), image.height());
        }
    EXPECT_EQ(sizes, (std::vector<QSizeF>{{16, 8}, {2000, 1000}}));
    const auto picture = [&](const char* name) {
        return viewer.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size();
    };
    viewer.viewport()->repaint();
    EXPECT_EQ(picture("small"), QSize(16, 8));
    EXPECT_EQ(picture("big"), QSize(2000, 1000));
}

// A paint of many small pictures decodes the first kDecodeAtOncePictures at once, the rest as a
// large one is: each comes once decoded elsewhere.
TEST_F(PicturesShown, ManySmallPicturesBeyondSomeComeOnceDecodedElsewhere) {
    viewer.setImageRequestHandler([](const QString&) { return redPng(4, 2); });
    QString page = "<p>";
    for (int i = 0; i < 3 * kDecodeAtOncePictures; ++i)
        page += QString("<img src=\"p%1\" width=4 height=2>").arg(i); // sized: read when painted
    viewer.loadFromString(page + "</p>");                             // short: built within the call
    const auto shownPictures = [&] {
        int shown = 0;
        for (int i = 0; i < 3 * kDecodeAtOncePictures; ++i)
            shown += viewer.document()
                         ->resource(QTextDocument::ImageResource, QUrl(QString("p%1").arg(i)))
                         .value<QImage>()
                         .size() == QSize(4, 2);
        return shown;
    };
    viewer.viewport()->repaint(); // the first paint
    EXPECT_EQ(shownPictures(), kDecodeAtOncePictures);
    EXPECT_TRUE(KordoTest::HoldsWithin([&] { return shownPictures() == 3 * kDecodeAtOncePictures; }, 30000));
}

} // namespace

#include "CanonicalPageTest.moc"
