// Pages that would keep the viewer busy for long, from a hostile server or a damaged file: a
// flood of closing tags under deep nesting, words of thousands of letters, letters under
// thousands of marks, tables of thousands of rows. Ordinary pages show as they always have
// (long tables in parts).

#include "platform/html/CanonicalPage.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LongTables.h"
#include "platform/html/LongWords.h"
#include "platform/html/MarkupGuard.h"
#include "tests/platform/html/ShownViewer.h"
#include "tools/fuzz/TagOrder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/QStringPrinter.h"

using namespace platform::html;

namespace {

const QString ZW = QString(QChar(kWordBreak));

QString letters(qsizetype n, char16_t first = u'a') {
    QString s(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QChar(char16_t(first + i % 26));
    return s;
}

// List items left open with bold text in them: the viewer nests each item in the one before.
QString deepList(int items) {
    return "<ul>" + QString("<li><b>пункт").repeated(items);
}

} // namespace

TEST(LongWords, ARunWithoutBlanksGetsABreakAfterEveryThousandCharacters) {
    static_assert(kMaxWordLength == 1000);
    const QString a999 = QString(999, u'a');
    const QString a1000 = QString(1000, u'a');
    const struct {
        const char* name;
        QString html, expected;
    } cases[] = {
        {"as long as allowed", a1000, a1000},
        {"one more", a1000 + "b", a1000 + ZW + "b"},
        {"three times as long", a1000.repeated(3), a1000 + ZW + a1000 + ZW + a1000},
        {"blanks end a run", (QString(750, u'a') + " ").repeated(5) + QString(750, u'a') + "\n" + a1000,
         (QString(750, u'a') + " ").repeated(5) + QString(750, u'a') + "\n" + a1000},
        {"no-break spaces do not", QString(625, u'a') + "&nbsp;" + QString(625, u'b'),
         QString(625, u'a') + "&nbsp;" + QString(374, u'b') + ZW + QString(251, u'b')},
        {"written as they are either", QString(625, u'a') + u'\u00A0' + QString(625, u'b'),
         QString(625, u'a') + u'\u00A0' + QString(374, u'b') + ZW + QString(251, u'b')},
        {"a reference stays whole", a999 + "&amp;bbb", a999 + "&amp;" + ZW + "bbb"},
        {"a numeric one too", a999 + "&#x2014;b", a999 + "&#x2014;" + ZW + "b"},
        {"an ampersand that starts none", a999 + "&-b", a999 + "&" + ZW + "-b"},
        {"a run goes on across inline tags", QString(750, u'a') + "<b class=x>" + QString(500, u'b') + "</b>",
         QString(750, u'a') + "<b class=x>" + QString(250, u'b') + ZW + QString(250, u'b') + "</b>"},
        {"but not across a cell, a paragraph or a line break",
         QString(750, u'a') + "<td>" + QString(750, u'b') + "<p>" + QString(750, u'c') + "<br>" +
             QString(750, u'd'),
         QString(750, u'a') + "<td>" + QString(750, u'b') + "<p>" + QString(750, u'c') + "<br>" +
             QString(750, u'd')},
        {"a pair of surrogates stays whole", a999 + "\U0001F600b", a999 + "\U0001F600" + ZW + "b"},
        {"so does a letter with its mark", a999 + "e\u0301b", a999 + "e\u0301" + ZW + "b"},
        {"tags, comments, scripts and styles are not text",
         "<img alt=\"" + a1000 + a1000 + "\"><!--" + a1000 + a1000 + "--><script>" + a1000 + a1000 +
             "</script><style>" + a1000 + a1000 + "</style>x",
         "<img alt=\"" + a1000 + a1000 + "\"><!--" + a1000 + a1000 + "--><script>" + a1000 + a1000 +
             "</script><style>" + a1000 + a1000 + "</style>x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BreakLongWordsInHtml(c.html), c.expected) << c.name;

    // Plain text knows no references.
    EXPECT_EQ(BreakLongWords(a1000 + "b"), a1000 + ZW + "b");
    EXPECT_EQ(BreakLongWords(a999 + "&amp;"), a999 + "&" + ZW + "amp;");
    EXPECT_EQ(BreakLongWords(a999 + "\U0001F600b"), a999 + "\U0001F600" + ZW + "b");
    EXPECT_EQ(BreakLongWords(("строка " + a999 + "\r\n").repeated(3)),
              ("строка " + a999 + "\r\n").repeated(3));
    // A reference in plain text is no mark.
    EXPECT_EQ(BreakLongWords("e" + QString("&#769;").repeated(40)), "e" + QString("&#769;").repeated(40));
    // A text's own break character is left out however short the text, or it would read as one put.
    EXPECT_EQ(BreakLongWords("a" + ZW + "b"), "ab");
    EXPECT_EQ(BreakLongWordsInHtml("<p>a" + ZW + "b</p>"), "<p>ab</p>");
}

// A paragraph of very many images goes on in paragraphs of kMaxParagraphImages images, every image
// kept in its order; a line break within it is no new paragraph, a cell is.
TEST(LongWords, AParagraphOfManyImagesGoesOnInParagraphsOfTheirOwn) {
    const QString image = "<img src=\"a\" width=4 height=4>";
    const struct {
        const char* name;
        QString html;
        std::vector<int> images; // of each paragraph that has any
    } pages[] = {
        {"1,000 images", "<p>до " + image.repeated(1000) + " после</p>", {256, 256, 256, 232}},
        {"line breaks between them",
         "<p>" + QString(image.repeated(200) + "<br>").repeated(3),
         {256, 256, 88}},
        {"cells of their own",
         "<table><tr><td>" + image.repeated(200) + "<td>" + image.repeated(200) + "</table>",
         {200, 200}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        QTextDocument document;
        document.setHtml(BreakLongWordsInHtml(page.html));
        std::vector<int> images;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (const int count = int(block.text().count(QChar::ObjectReplacementCharacter)); count > 0)
                images.push_back(count);
        EXPECT_EQ(images, page.images);
    }
}

TEST(LongWords, ACharacterKeepsAtMostThirtyTwoMarks) {
    const QString acute = QString(QChar(0x0301));
    const QString marks32 = acute.repeated(32);
    const QString musical = QString::fromUcs4(U"\U0001D167"); // a combining mark beyond the first plane
    const struct {
        const char* name;
        QString text, expected;
    } cases[] = {
        {"32 marks stay", "e" + marks32 + "b", "e" + marks32 + "b"},
        {"the 33rd goes", "e" + marks32 + acute + "b", "e" + marks32 + "b"},
        {"a million go", "e" + acute.repeated(1 << 20) + "b", "e" + marks32 + "b"},
        {"each letter has its own", ("e" + marks32).repeated(3), ("e" + marks32).repeated(3)},
        {"marks beyond the first plane", "a" + musical.repeated(40) + "b", "a" + musical.repeated(32) + "b"},
        {"after a word of 1000 letters", QString(1000, u'a') + acute.repeated(100),
         QString(1000, u'a') + marks32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BreakLongWords(c.text), c.expected);
        EXPECT_EQ(BreakLongWordsInHtml("<p>" + c.text + "</p>"), "<p>" + c.expected + "</p>");
    }

    // In a page, references to marks count as the marks, and go past 32 as a whole.
    const QString ref = "&#769;";
    const QString hexRef = "&#x301;";
    const struct {
        const char* name;
        QString html, expected;
    } pages[] = {
        {"references", "e" + ref.repeated(40) + "b", "e" + ref.repeated(32) + "b"},
        {"references and marks", "e" + hexRef.repeated(30) + acute.repeated(5) + ref,
         "e" + hexRef.repeated(30) + acute.repeated(2)},
        {"marks and references", "e" + acute.repeated(31) + ref.repeated(3) + "b",
         "e" + acute.repeated(31) + ref + "b"},
        {"references to letters are letters", "e" + ref.repeated(32) + "&#1072;" + ref.repeated(32),
         "e" + ref.repeated(32) + "&#1072;" + ref.repeated(32)},
        {"a mark split by a tag", "e" + marks32 + "<b>" + acute + "</b>b", "e" + marks32 + "<b></b>b"},
    };
    for (const auto& p : pages)
        EXPECT_EQ(BreakLongWordsInHtml(p.html), p.expected) << p.name;
}

TEST(MarkupGuard, ClosingTagsCostTheViewerTheLevelsItPassesToMatchThem) {
    // Ten items nest 21 levels deep in the viewer; a closing tag of no open element passes them all.
    const QString stray = deepList(10) + QString("</i>").repeated(100);
    EXPECT_EQ(ExceededMarkupLimit(stray, kMaxElementDepth, kMaxViewerDepth, 2100), MarkupLimit::None);
    EXPECT_NE(ExceededMarkupLimit(stray, kMaxElementDepth, kMaxViewerDepth, 2099), MarkupLimit::None);
    // One that matches passes the levels down to its element, and closes them.
    const QString matched = deepList(10) + "</li>" + QString("</i>").repeated(100);
    EXPECT_EQ(ExceededMarkupLimit(matched, kMaxElementDepth, kMaxViewerDepth, 2 + 19 * 100),
              MarkupLimit::None);
    EXPECT_NE(ExceededMarkupLimit(matched, kMaxElementDepth, kMaxViewerDepth, 1 + 19 * 100),
              MarkupLimit::None);

    // A hostile register answer: the deepest list the viewer takes, then closing tags of nothing.
    EXPECT_EQ(ExceededMarkupLimit(deepList(997)), MarkupLimit::None);
    EXPECT_NE(ExceededMarkupLimit(deepList(997) + QString("</i>").repeated(20000)), MarkupLimit::None);
    // The same tags under ordinary nesting cost little.
    EXPECT_EQ(ExceededMarkupLimit(deepList(10) + QString("</i>").repeated(200000)), MarkupLimit::None);
}

namespace {

using BoundedLayout = KordoTest::ShownViewerTest;

// Pages as documents, register answers and office programs make them.
QStringList ordinaryPages() {
    QString register_ = "<html><body><h3>Реестр таможенной стоимости</h3><table border=1>";
    for (int i = 1; i <= 2000; ++i)
        register_ += QString("<tr><td>%1<td>8703231981<td>Автомобиль &laquo;Модель %1&raquo;<td>12&nbsp;650,5"
                             "<td><a href=\"https://example.org/doc?id=%1&amp;x=%2\">ссылка</a></tr>")
                         .arg(i)
                         .arg(letters(40));
    register_ += "</table></body></html>";
    QString office = "<HTML><BODY>";
    for (int i = 1; i <= 1000; ++i)
        office += QString("<P ALIGN=JUSTIFY><FONT FACE=Arial>Статья %1. Текст&nbsp;статьи, &#1040;&#x411; "
                          "a&lt;b</font></font></span>")
                      .arg(i);
    office += "</BODY></HTML>";
    return {
        register_,
        office,
        "<ol>" + QString("<li><span>Пункт %1").repeated(300) + "</ol>",
        "<p>Ссылка без пробелов: https://example.org/" + letters(950) + "</p><pre>" +
            QString("код\tзначение\n").repeated(500) + "</pre>",
        "<p><img src=\"data:image/png;base64," + letters(100000) + "\">Рисунок</p>",
        QString("</div></table></td>").repeated(5000) + "<div><p>Текст</div>",
    };
}

} // namespace

TEST_F(BoundedLayout, OrdinaryPagesShowAsTheyAlwaysHave) {
    for (const QString& html : ordinaryPages()) {
        SCOPED_TRACE(html.left(60).toStdString());
        EXPECT_EQ(ExceededMarkupLimit(html), MarkupLimit::None);
        EXPECT_EQ(BreakLongWordsInHtml(html), html);
        viewer.loadFromString(html);
        viewer.waitForLoaded();
        EXPECT_FALSE(viewer.shownAsText());
        QTextDocument direct;
        direct.setHtml(SplitLongTables(BreakLinesAfterParagraphs(html)));
        EXPECT_EQ(viewer.toPlainText(), direct.toPlainText());
    }
    // A page refused for its depth shows its text as before.
    const QString deep = QString("<div>").repeated(100) + "Текст &laquo;статьи&raquo; " + letters(900);
    viewer.loadFromString(deep);
    viewer.waitForLoaded();
    EXPECT_TRUE(viewer.shownAsText());
    EXPECT_EQ(viewer.toPlainText(),
              MarkupTooDeepNotice(MarkupLimit::ElementDepth) + "\n\n" + MarkupFreeText(deep));
}

TEST_F(BoundedLayout, HostilePagesShowWithBreaksOrAsText) {
    // Closing tags of nothing under the deepest list: shown as text.
    const QString flood = deepList(997) + QString("</i>").repeated(20000);
    viewer.loadFromString(flood);
    viewer.waitForLoaded();
    EXPECT_TRUE(viewer.shownAsText());
    EXPECT_TRUE(viewer.toPlainText().startsWith(MarkupTooDeepNotice(MarkupLimit::ClosingTags)));
    EXPECT_EQ(viewer.documentSource(), flood);

    // One long word, as a page and in the text shown for a refused page: broken, nothing lost.
    const QString word = letters(10000);
    const struct {
        const char* name;
        QString html;
        bool asText;
    } pages[] = {
        {"page", "<html><body><p>" + word + "</p></body></html>", false},
        {"refused page", QString("<b>").repeated(100) + word, true},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        viewer.loadFromString(p.html);
        viewer.waitForLoaded();
        EXPECT_EQ(viewer.shownAsText(), p.asText);
        const QString shownBreak = QString(QChar(kShownWordBreak));
        EXPECT_EQ(viewer.toPlainText().count(shownBreak), (word.size() - 1) / kMaxWordLength);
        viewer.selectAllText(); // as a reader copies it: without the breaks, a long paragraph's parts joined
        EXPECT_TRUE(viewer.selectedPlainText().endsWith(word));
        EXPECT_EQ(viewer.documentSource(), p.html);
    }

    // A letter under thousands of marks, as a page and as the text of a refused one: 32 stay.
    const QString marks = QString(2000, QChar(0x0301));
    viewer.loadFromString("<p>Буква e" + marks + "</p>");
    viewer.waitForLoaded();
    EXPECT_EQ(viewer.toPlainText(), "Буква e" + marks.left(32));
    viewer.loadFromString(QString("<b>").repeated(100) + "e" + marks);
    viewer.waitForLoaded();
    EXPECT_TRUE(viewer.shownAsText());
    EXPECT_TRUE(viewer.toPlainText().endsWith("\n\ne" + marks.left(32)));
}

namespace {

// What the cutter adds to the tag of a cell in the first short row of a row too wide.
QString recordLine() {
    return " style=\"" + QString::fromUtf16(kRecordLineStyle) + "\"";
}

} // namespace

TEST(LongTables, ATableOfManyCellsIsCutBetweenItsRows) {
    const QString open = "<table border=1 width=\"100%\">";
    const QString row = "<tr><td>a<td>b</tr>";
    const QString cut = "</table>" + open;
    const struct {
        const char* name;
        QString html, expected;
    } cases[] = {
        {"as many cells as allowed", open + row.repeated(3) + "</table>",
         open + row.repeated(3) + "</table>"},
        {"one row more", open + row.repeated(4) + "</table>x",
         open + row.repeated(3) + cut + row + "</table>x"},
        {"parts of three rows", open + row.repeated(7),
         open + row.repeated(3) + cut + row.repeated(3) + cut + row},
        {"rows without their closing tags", open + QString("<tr><td>a<td>b").repeated(4),
         open + QString("<tr><td>a<td>b").repeated(3) + cut + "<tr><td>a<td>b"},
        {"a row is never cut", open + "<tr>" + QString("<td>c").repeated(10) + row,
         open + "<tr>" + QString("<td>c").repeated(10) + cut + row},
        {"a table within a cell counts its own cells, in parts of half as many, and its cut cuts the "
         "table around it",
         "<table><tr><td>" + open + row.repeated(3) + "</table></tr>" + row,
         "<table><tr><td>" + open + row.repeated(2) + "</table></td></tr></table><table><tr><td>" + open +
             row + "</table></tr>" + row},
        {"a quarter as many within two tables", "<table><tr><td><table><tr><td>" + open + row.repeated(2),
         "<table><tr><td><table><tr><td>" + open + row +
             "</table></td></tr></table></td></tr></table><table><tr><td><table><tr><td>" + open + row},
        {"in the cell and row it stands in, in its column",
         "<table id=o><tr class=r><th>h<th class=c>" + open + row.repeated(3) + "</table>",
         "<table id=o><tr class=r><th>h<th class=c>" + open + row.repeated(2) +
             "</table></th></tr></table><table id=o><tr class=r><td colspan=\"1\"></td><th class=c>" + open +
             row + "</table>"},
        {"after the inner table, the outer one counts on, its row of one cell as wide as the others",
         "<table>" + row.repeated(2) + "<tr><td>" + open + row + "</table>" + row.repeated(2),
         "<table>" + row.repeated(2) + "<tr><td>" + open + row + "</table></table><table>" + row.repeated(2)},
        {"comments, scripts and attribute values hold no cells",
         open + "<!--" + row.repeated(5) + "--><script>" + row.repeated(5) +
             "</script><tr title=\"<td><td><td>\">" + row.repeated(2),
         open + "<!--" + row.repeated(5) + "--><script>" + row.repeated(5) +
             "</script><tr title=\"<td><td><td>\">" + row.repeated(2)},
        {"a closing tag of no table", "</table>" + row.repeated(5), "</table>" + row.repeated(5)},
        {"a cell counts the columns it spans", open + "<tr><td colspan=5>a<td>b" + row,
         open + "<tr><td colspan=5>a<td>b" + cut + row},
        {"a row wider than those above begins a part", open + row + "<tr><td colspan=\"6\">w" + row,
         open + row + cut + "<tr><td colspan=\"6\">w" + cut + row},
        {"a span is counted up to a bound", open + "<tr><td colspan=\"99999999999999999999\">a" + row,
         open + "<tr><td" + recordLine() + " colspan=\"" + QString::number(kWideRowPieceCells) + "\">a" +
             cut + row},
        // Spans are read as the bounds and the layout read them: references resolved.
        {"a span written with references", open + "<tr><td colspan=\"&#53;\">a<td>b" + row,
         open + "<tr><td colspan=\"&#53;\">a<td>b" + cut + row},
        {"a span the layout reads as none", open + "<tr><td colspan=\"5x\">a<td>b" + row,
         open + "<tr><td colspan=\"5x\">a<td>b" + row},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLongTables(c.html, 6), c.expected) << c.name;
}

TEST(LongTables, ARowOfManyCellsGoesOnInRowsBelowIt) {
    const QString open = "<table border=1>";
    const QString c = "<td>c";
    // A cell of the first short row of a row: a line along its top marks where the row begins.
    const QString lined = "<td" + recordLine() + ">c";
    const QString line = QString::fromUtf16(kRecordLineStyle);
    const struct {
        const char* name;
        QString html, expected;
    } cases[] = {
        {"as many cells as a row holds", open + "<tr>" + c.repeated(4) + "</tr></table>",
         open + "<tr>" + c.repeated(4) + "</tr></table>"},
        {"more, in rows opened as the row was", open + "<tr class=r>" + c.repeated(7) + "</tr></table>",
         open + "<tr class=r>" + lined.repeated(4) + "</tr><tr class=r>" + c.repeated(3) + "</tr></table>"},
        {"and in the next part once the part is full", open + "<tr>" + c.repeated(10),
         open + "<tr>" + lined.repeated(4) + "</tr><tr>" + c.repeated(4) + "</tr></table>" + open + "<tr>" +
             c.repeated(2)},
        {"cells without a row", open + c.repeated(5), open + lined.repeated(4) + "</tr><tr>" + c},
        {"header cells count alike", open + "<tr>" + QString("<th>h").repeated(5),
         open + "<tr>" + ("<th" + recordLine() + ">h").repeated(4) + "</tr><tr><th>h"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(SplitLongTables(k.html, 6, 4), k.expected) << k.name;

    // A row wider than a real one goes on in short rows from its first cell: its cells span no
    // rows, and no more columns than such a row holds. The rows around it keep their spans.
    const struct {
        const char* name;
        QString html, expected;
    } wide[] = {
        {"in rows of the shorter length", open + "<tr>" + c.repeated(5) + "<tr>" + c.repeated(3),
         open + "<tr>" + lined.repeated(2) + "</tr><tr>" + c.repeated(2) + "</tr><tr>" + c + "<tr>" +
             c.repeated(3)},
        {"spans",
         open + "<tr><td rowspan=\"3\" class=\"x\">a<td colspan=\"4\">b<td rowspan=\"2\">c<tr><td "
                "rowspan=\"2\">d",
         open + "<tr><td" + recordLine() +
             " rowspan=\"1\" class=\"x\">a</tr><tr><td colspan=\"2\">b</tr><tr><td rowspan=\"1\">c" +
             "<tr><td rowspan=\"2\">d"},
        {"a row whose width lies beyond the reading ahead, from where it turns out too wide",
         open + "<tr><td><!--" + QString(70000, 'x') + "-->" + c.repeated(4),
         open + "<tr><td><!--" + QString(70000, 'x') + "-->" + c.repeated(3) + "</tr><tr>" + c},
        {"a span written with references counts as it reads", open + "<tr><td colspan=\"&#52;\">a<td>b",
         open + "<tr><td" + recordLine() + " colspan=\"2\">a</tr><tr><td>b"},
        {"a cell's own style comes after the line",
         open + "<tr><td style=\"color: red\">a<td class=\"k\" style=\"color: blue\">b" + c.repeated(3),
         open + "<tr><td style=\"" + line + "; color: red\">a<td class=\"k\" style=\"" + line +
             "; color: blue\">b</tr><tr>" + c.repeated(2) + "</tr><tr>" + c},
        {"a table within a cell of the row is passed over",
         open + "<tr><td>" + open + "<tr>" + c.repeated(5) + "</table><td>e",
         open + "<tr><td>" + open + "<tr>" + lined.repeated(2) + "</tr><tr>" + c.repeated(2) + "</tr><tr>" +
             c + "</table><td>e"},
    };
    for (const auto& k : wide)
        EXPECT_EQ(SplitLongTables(k.html, 100, 4, 2), k.expected) << k.name;
}

// A row that costs the layout more than a part may goes on in further parts, each in the column it
// stands in, each as wide as the table (empty cells stand for the columns before and after): a part
// ends before a row, or a cell, that would
// make it cost more; a cell that costs more goes on in pieces, opened as it was and with the
// elements open in it opened again. Here a row costs 8, a cell of a word of four letters 24, of
// two such words 29 (see LayoutCost.h).
TEST(LongTables, ARowOrACellThatCostsMoreThanAPartGoesOnInParts) {
    const QString open = "<table border=1>";
    const auto inner = [](const char* text) { return QString("<table><tr><td>%1</table>").arg(text); };
    const struct {
        const char* name;
        QString html, expected;
        qint64 maxCost;
    } cases[] = {
        {"rows that cost less stay whole", open + "<tr><td>aaaa<td>bbbb<tr><td>cccc</table>",
         open + "<tr><td>aaaa<td>bbbb<tr><td>cccc</table>", 100},
        {"a part ends before a row that would make it cost more",
         open + "<tr><td>aaaa<td>bbbb<tr><td>cccc<td>dddd</table>",
         open + "<tr><td>aaaa<td>bbbb</table>" + open + "<tr><td>cccc<td>dddd</table>", 60},
        {"a row that costs more goes on before a cell, in its column",
         open + "<tr class=r><td>aaaa bbbb<td>cccc dddd<tr><td>e</table>",
         open + "<tr class=r><td>aaaa bbbb<td colspan=\"1\"></td></tr></table>" + open +
             "<tr class=r><td colspan=\"1\"></td><td>cccc dddd</table>" + open + "<tr><td>e</table>",
         40},
        {"a cell that costs more goes on in pieces, its elements opened again",
         open + "<tr><td>x<td class=c><font color=red><b>aaaa bbbb cccc dddd</b> eeee ffff</font></td></tr>",
         open + "<tr><td>x<td class=c><font color=red><b>aaaa </td></tr></table>" + open +
             "<tr><td colspan=\"1\"></td><td class=c><font color=red><b>bbbb cccc dddd</b> eeee "
             "ffff</font></td></tr>",
         45},
        // As the layout reads it, only a paragraph ends a paragraph: a division within one lays out in it.
        {"a paragraph goes on across a division within it",
         open + "<tr><td><p class=k>aaaa<div>bbbb cccc dddd eeee ffff</div>gggg</table>",
         open + "<tr><td><p class=k>aaaa<div>bbbb </td></tr></table>" + open +
             "<tr><td><p class=k><div>cccc dddd eeee ffff</div>gggg</table>",
         50},
        {"but not across a paragraph", open + "<tr><td><p class=k>aaaa<p>bbbb cccc dddd eeee ffff</table>",
         open + "<tr><td><p class=k>aaaa<p>bbbb </td></tr></table>" + open +
             "<tr><td><p>cccc dddd eeee ffff</table>",
         50},
        {"a header cell is closed as one", open + "<tr><th>aaaa bbbb cccc dddd eeee ffff gggg</table>",
         open + "<tr><th>aaaa bbbb cccc </th></tr></table>" + open + "<tr><th>dddd eeee ffff gggg</table>",
         40},
        {"no piece begins within a list",
         open + "<tr><td><ul><li>aaaa bbbb<li>cccc dddd eeee</ul>ffff gggg hhhh iiii</table>",
         open + "<tr><td><ul><li>aaaa bbbb<li>cccc dddd eeee</ul></td></tr></table>" + open +
             "<tr><td>ffff gggg hhhh iiii</table>",
         40},
        {"nor within a character reference",
         open + "<tr><td>" + QString(300, u'a') + "&amp;" + QString(100, u'b'),
         open + "<tr><td>" + QString(300, u'a') + "&amp;</td></tr></table>" + open + "<tr><td>" +
             QString(100, u'b'),
         1310},
        {"a piece of a cell of a table within a cell cuts the table around it",
         "<table><tr><td>left<td>" + open + "<tr><th>aaaa bbbb cccc dddd eeee ffff</table></td></tr></table>",
         "<table><tr><td>left<td>" + open + "<tr><th>aaaa </th></tr></table></td></tr></table><table><tr>" +
             "<td colspan=\"1\"></td><td>" + open +
             "<tr><th>bbbb cccc dddd eeee ffff</table></td></tr></table>",
         60},
        // A table goes whole into its piece: the cell of many of them goes on between them.
        {"a piece begins before a table within the cell",
         open + "<tr><td><p class=k>" + inner("aaaa") + inner("bbbb") + inner("cccc") + "</table>",
         open + "<tr><td><p class=k>" + inner("aaaa") + "</td></tr></table>" + open + "<tr><td><p class=k>" +
             inner("bbbb") + inner("cccc") + "</table>",
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut =
            SplitLongTables(c.html, kMaxTablePartCells, kMaxRowCells, kWideRowPieceCells, c.maxCost);
        EXPECT_EQ(cut, c.expected);
        EXPECT_EQ(kordo::fuzz::LostByTheCut(c.html, cut), QString());
    }
}

// The cutter adds the tags of its cuts and keeps every tag of the page, in order, with all its
// text (inputs the fuzz target, scripts/fuzz-long-tables, found).
TEST(LongTables, TheCutKeepsEveryTagOfThePageInOrder) {
    const QString pages[] = {
        "<html><head><title>t</title></head><body><table><tr><td>a</td><td>b</td><x-y>c</x-y></tr>"
        "<tr><td>d</td><td>e</td><td>f</td></tr><tr><td>g</td></tr></table></body></html>",
        // A span written anew in a cell of a wide row leaves the rest of its tag as it read.
        "<table><td><td><td><td colspan=\"\"r><td",
        "<table><td><td l colspan=+\n=\"><td><td><td",
        // A name runs up to a blank: this is no cell.
        "<table><tr><td\uFFFD>a</td><td colspan=\"&#52;\">b</td></table>",
        // A quote within a value, or after "==", opens no quoted value.
        "<table><td colspan=5 colspan=5\">>",
        "<table><td colspan==\">\"><td><td><td><td",
    };
    for (const QString& raw : pages) {
        const QString page = CanonicalPage(raw);
        EXPECT_EQ(kordo::fuzz::LostByTheCut(page, SplitLongTables(page, 6, 4, 2)), QString())
            << page.toStdString();
    }
}

TEST_F(BoundedLayout, TheViewerLaysARowOfManyCellsOutInParts) {
    const QString html = "<table border=1><tr>" + QString("<td>я%1").repeated(5000).arg(7) + "</tr></table>";
    viewer.loadFromString(html);
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    int parts = 0;
    for (QTextFrame* frame : viewer.document()->rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        EXPECT_LE(table->columns(), kWideRowPieceCells);
        EXPECT_LE(table->rows() * table->columns(), kMaxTablePartCells + kWideRowPieceCells);
        ++parts;
    }
    EXPECT_GE(parts, 5);
    EXPECT_EQ(viewer.toPlainText().count("я7"), 5000);
}

// A reader sees where each of the page's rows begins among the short rows it goes on in: the
// cells of its first short row, and only those, have a line along their top. A cell's own style
// is kept, and its own top border holds.
TEST_F(BoundedLayout, EachRowOfManyCellsIsMarkedWhereItBegins) {
    constexpr int kCells = 12 * int(kWideRowPieceCells);
    const QString cells = QString("<td>я").repeated(kCells - 1);
    const QString html = "<table border=1><tr><td style=\"background-color: #00ff00\">a" + cells +
                         "<tr><td style=\"border-top-color: #ff0000\">b" + cells + "</table>";
    viewer.loadFromString(html);
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    std::vector<int> lined; // the short rows whose cells have a line along their top
    std::vector<QTextTableCellFormat> firsts;
    int shortRow = 0;
    for (QTextFrame* frame : viewer.document()->rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        for (int row = 0; row < table->rows(); ++row, ++shortRow) {
            int withLine = 0;
            for (int column = 0; column < table->columns(); ++column)
                withLine += table->cellAt(row, column).format().toTableCellFormat().topBorder() > 0;
            if (withLine > 0) {
                EXPECT_EQ(withLine, table->columns()) << shortRow;
                lined.push_back(shortRow);
                firsts.push_back(table->cellAt(row, 0).format().toTableCellFormat());
            }
        }
    }
    EXPECT_EQ(lined, (std::vector<int>{0, kCells / int(kWideRowPieceCells)}));
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[0].background().color(), QColor(0, 255, 0));
    EXPECT_EQ(firsts[0].topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(firsts[1].topBorderBrush().color(), QColor(255, 0, 0));
    EXPECT_EQ(viewer.toPlainText().count(u'я'), 2 * (kCells - 1));
}

TEST_F(BoundedLayout, AShortPageThatCostsMuchLoadsInSteps) {
    // Under the length a page is laid out at once at, but of more cells than is quick to lay out,
    // of text in tables within tables (each table lays what it holds out twice), or of a table cut
    // by its cost (its parts are laid out as it is built).
    QString cells = "<table border=1>";
    while (cells.size() < kAtOnceChars - 40)
        cells += "<tr><td>a<td>b<td>c<td>я";
    const QString words = QString("слово ").repeated(80);
    const QString nested = QString("<table><tr><td>").repeated(4) + words + QString("</table>").repeated(4);
    const struct {
        const char* name;
        QString html;
        bool inSteps;
    } pages[] = {
        {"many cells", cells + "</table>", true},
        {"tables within tables", nested.repeated(30), true},
        {"a table cut by its cost", "<table width=\"1%\"><tr><td>" + words.repeated(60) + "</table>", true},
        {"the same text in tables one below the other", ("<table><tr><td>" + words + "</table>").repeated(30),
         false},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        viewer.loadFromString(page.html);
        EXPECT_EQ(viewer.isLoading(), page.inSteps);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        for (const QChar c : {u'я', u'в'})
            EXPECT_EQ(viewer.toPlainText().count(c), page.html.count(c));
    }
}

TEST_F(BoundedLayout, TheViewerLaysALongTableOutInParts) {
    QString html = "<table border=1>";
    for (int i = 1; i <= 3000; ++i)
        html += QString("<tr><td>%1<td>8703231981<td>Строка %1</tr>").arg(i);
    html += "</table><p>Конец</p>";
    viewer.loadFromString(html);
    viewer.waitForLoaded();
    int parts = 0;
    for (QTextFrame* frame : viewer.document()->rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        // A part ends before the first row that begins once it holds kMaxTablePartCells cells.
        EXPECT_LE(table->rows() * table->columns(), kMaxTablePartCells + 2);
        ++parts;
    }
    // Each part holds the rows that fill kMaxTablePartCells cells, the row that reaches it included.
    const int rowsPerPart = int((kMaxTablePartCells + 2) / 3);
    EXPECT_EQ(parts, (3000 + rowsPerPart - 1) / rowsPerPart);
    // The text is all there, in its order.
    const QString text = viewer.toPlainText();
    EXPECT_TRUE(text.contains("1\n8703231981\nСтрока 1\n"));
    EXPECT_TRUE(text.contains("Строка 666\n667\n8703231981\nСтрока 667\n"));
    EXPECT_TRUE(text.endsWith("Строка 3000\n\nКонец"));
}

// The breaks the viewer puts into a long run are for the layout only: a copy, a drag and a search
// read the page's own text, its own zero-width spaces kept.
TEST_F(BoundedLayout, ACopyOrSearchOfALongRunSeesThePageText) {
    QStringList codes;
    for (int i = 0; codes.join(',').size() < 22000; ++i)
        codes << QString::number(8703231900 + i * 7);
    const QString run = codes.join(',');
    const QString own = QString("свой") + QChar(kShownWordBreak) + "пробел";
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "refused page, shown as text" : "page");
        viewer.loadFromString((plain ? QString("<b>").repeated(100) : QString("<p>")) + run + " " + own);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 30000));
        // The run is long enough to be cut into paragraphs, some at a break: read them joined.
        const QString text = viewer.document()->toPlainText().remove(u'\n');
        ASSERT_GE(text.count(QChar(kShownWordBreak)), 5);
        viewer.selectAllText();
        EXPECT_TRUE(viewer.selectedPlainText().endsWith(run + " " + own));
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        viewer.copySelectionToClipboard();
        EXPECT_TRUE(clipboard->text().endsWith(run + " " + own));
        // The control's own copy, as a drag, makes its data of the selection.
        clipboard->clear();
        viewer.copy();
        EXPECT_TRUE(clipboard->text().endsWith(run + " " + own));
        // A find across each break, from the top.
        for (qsizetype at = text.indexOf(QChar(kShownWordBreak)); at >= 0;
             at = text.indexOf(QChar(kShownWordBreak), at + 1)) {
            if (text.mid(at - 4, 4) == "свой")
                continue;
            const QString across = QString(text.mid(at - 6, 6) + text.mid(at + 1, 6));
            SCOPED_TRACE(across.toStdString());
            viewer.moveCursor(QTextCursor::Start);
            ASSERT_TRUE(viewer.findText(across, true));
            EXPECT_EQ(viewer.selectedPlainText(), across);
        }
    }
}
