// The check of markup depth before layout, and the text shown instead of a document that fails it.

#include "platform/html/MarkupGuard.h"
#include "platform/html/CanonicalPage.h"
#include "platform/html/HtmlPieces.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LongWords.h"
#include "platform/html/TagKinds.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

using namespace platform::html;

namespace {

// Repeats the opening run and the closing run equally often around one inner text, so the markup
// is balanced: two levels of "<div>" give "<div><div>текст</div></div>". The inner text occurs
// once however deep the nesting is, which lets the viewer tests compare the whole shown text with
// "текст".
QString nested(const QString& open, const QString& close, int levels, const QString& inner = "текст") {
    return open.repeated(levels) + inner + close.repeated(levels);
}

// Each level opens three elements, a table, a row and a cell, so ten levels already mean 30 nested
// elements before anything is cut off.
QString tables(int levels) {
    return nested("<table border=1 width=\"100%\"><tr><td>", "</td></tr></table>", levels);
}

} // namespace

// The 64 and 65 level cases pin the boundary: 64 open elements pass, one more is refused. Cases
// with 60 divisions leave room for only four more levels, so a void element or a closed row
// wrongly counted as open would tip them over. The cell case is the reverse: with no row to end
// the earlier cell, 40 cells and 40 divisions stay open, 80 levels.
TEST(MarkupGuard, CountsNestingAsTheViewerNestsElements) {
    const struct {
        const char* name;
        QString html;
        bool tooDeep;
    } cases[] = {
        {"paragraphs never closed", "<html><body>" + QString("<p>Абзац").repeated(5000) + "</body></html>",
         false},
        {"list items, rows and cells never closed",
         "<ul>" + QString("<li>пункт").repeated(3000) + "</ul><table>" +
             QString("<tr><td>a<td>b<th>c").repeated(3000) + "</table><dl>" +
             QString("<dt>x<dd>y").repeated(500) + "</dl>",
         false},
        {"rows in row groups",
         "<table><tbody><tr><td>a<tbody><tr><td>b</table>" + QString("<div>").repeated(60), false},
        {"empty elements and self-closed ones", QString("<div><br><img src=a.png><hr/><span/>").repeated(60),
         false},
        {"64 levels", nested("<div>", "</div>", 64), false},
        {"65 levels", nested("<div>", "</div>", 65), true},
        {"10 tables", tables(10), false},
        {"3000 tables, those past the fourth written as their text", tables(3000), false},
        {"closing tag closes what was left open inside",
         QString("<div><b><i><font>текст</div>").repeated(5000), false},
        {"stray closing tags", QString("</div></table></td>").repeated(5000) + nested("<div>", "</div>", 64),
         false},
        {"inline elements left open", QString("<b>жирный ").repeated(100), true},
        {"markup inside comments, scripts, styles and attribute values",
         "<!--" + QString("<div>").repeated(500) + "--><script>" + QString("<div>").repeated(500) +
             "</script><style>" + QString("<div>").repeated(500) + "</style><p title=\"" +
             QString("<div>").repeated(500) + "\">x</p><p title='>'>" + QString("a < b ").repeated(500),
         false},
        {"a cell outside any row", QString("<td><div>").repeated(40), true},
    };
    // The page goes through CanonicalPage first, so the count is taken on the markup as it reads
    // after that step. The comparison tells only whether some limit was exceeded, not which one.
    for (const auto& c : cases)
        EXPECT_EQ(ExceededMarkupLimit(CanonicalPage(c.html)) != MarkupLimit::None, c.tooDeep) << c.name;
}

namespace {

// Pages shaped as office programs export and people edit them: every paragraph, item or cell
// opens a font or span that is never closed.
QString officeParagraphs(int count) {
    // Upper-case tags, unquoted attributes and a style sheet wrapped in an HTML comment are part
    // of the shape being tested, so tidying this string would weaken the cases built on it.
    QString html = "<HTML><HEAD><META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=utf-8\">"
                   "<STYLE><!-- P { margin-bottom: 0.21cm } --></STYLE></HEAD><BODY LANG=\"ru-RU\">";
    // Numbering starts at 1, so the last paragraph carries the count itself. The viewer test
    // relies on this when it looks for "Статья 40" after asking for 40 paragraphs.
    for (int i = 1; i <= count; ++i)
        html += QString("<P ALIGN=JUSTIFY><FONT FACE=Arial>Статья %1. Текст статьи").arg(i);
    return html + "</BODY></HTML>";
}

// Each item leaves a span open, and the next item starts inside what was left. That adds an item
// and a span per step, so the depth grows with the count: 1000 items make about 2000 levels.
QString officeList(int count) {
    QString html = "<html><body><p class=MsoNormal><b>Перечень</b></p><ol>";
    for (int i = 1; i <= count; ++i)
        html += QString("<li><span style='font-family:Arial'>Пункт %1").arg(i);
    return html + "</ol></body></html>";
}

QString officeTable(int rows) {
    QString html = "<html><body><table border=1 cellpadding=4>";
    // The single arg() call fills both places marked %1, so the two cells of a row carry the same
    // number. The first cell leaves a font open, the second a paragraph, a span and a font.
    for (int i = 1; i <= rows; ++i)
        html += QString("<tr><td><font size=2>%1<td><p><span lang=RU><font face=Arial>Строка %1").arg(i);
    return html + "</table></body></html>";
}

} // namespace

TEST(MarkupGuard, SloppyOfficeMarkupKeepsItsLayout) {
    const struct {
        const char* name;
        QString html;
        bool tooDeep;
    } cases[] = {
        {"40 paragraphs, each opening a font", officeParagraphs(40), false},
        {"3000 paragraphs, each opening a font", officeParagraphs(3000), false},
        {"70 list items, each opening a span", officeList(70), false},
        {"a list item holding paragraphs, divisions and fonts",
         "<ul>" + QString("<li><div><p><font>a<p><b>b").repeated(300) + "</ul>", false},
        {"terms and definitions, each opening a font",
         "<dl>" + QString("<dt><font>x<dd><font>y").repeated(300) + "</dl>", false},
        {"300 rows whose cells open fonts and spans", officeTable(300), false},
        // What really nests stays guarded.
        {"list items nested in lists", QString("<ul><li><span>x").repeated(40), true},
        {"fonts left open without paragraphs", QString("<font face=Arial>x").repeated(100), true},
        {"1000 list items, each opening a span, nest 2000 levels deep in the viewer", officeList(1000), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceededMarkupLimit(CanonicalPage(c.html)) != MarkupLimit::None, c.tooDeep) << c.name;
    // The viewer's own depth has a limit of its own.
    EXPECT_EQ(ExceededMarkupLimit(officeList(500)), MarkupLimit::None);
    // The third argument lowers the viewer's depth limit to 500 while the element limit stays at
    // its constant. The same 500 items, about 1000 levels at two per item, pass with the defaults
    // just above and fail here, so the refusal comes from the viewer's depth alone.
    EXPECT_NE(ExceededMarkupLimit(officeList(500), kMaxElementDepth, 500), MarkupLimit::None);

    HtmlViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    for (const QString& html : {officeParagraphs(40), officeList(70), officeTable(30)}) {
        viewer.loadFromString(html);
        viewer.waitForLoaded();
        // Delivers events still queued after the load, so the checks below see the viewer once any
        // follow-up work has run.
        QCoreApplication::processEvents();
        EXPECT_FALSE(viewer.shownAsText());
        for (const MarkupLimit limit :
             {MarkupLimit::ElementDepth, MarkupLimit::ViewerDepth, MarkupLimit::ClosingTags})
            EXPECT_FALSE(viewer.toPlainText().contains(MarkupTooDeepNotice(limit)));
    }
    // Loaded again because the loop above ends with the table page, and the next two checks are
    // about paragraphs.
    viewer.loadFromString(officeParagraphs(40));
    viewer.waitForLoaded();
    EXPECT_TRUE(viewer.toPlainText().contains("Статья 40. Текст статьи"));
    // A lower bound: forty paragraphs need at least forty blocks, and paragraphs run together by
    // their unclosed fonts would give fewer.
    EXPECT_GE(viewer.document()->blockCount(), 40);
}

TEST(MarkupGuard, TextWithoutMarkup) {
    // Runs of blanks and line ends shrink to one space, but the no-break space stays as U+00A0.
    // Style, script and comment contents vanish while the title stays. Cells of a row are parted
    // by a space and rows by a line end, and the three empty paragraphs before the last text add
    // no blank lines.
    EXPECT_EQ(MarkupFreeText(QStringLiteral(
                  "<html><head><title>Заголовок</title><style>p {color: red}</style>"
                  "<script>var a = '<p>';</script></head><body><h1>Кодекс</h1>"
                  "<p>Статья&nbsp;1.   Термины\r\n  и &laquo;понятия&raquo; &#1040;&#x411; &unknown; a&lt;b"
                  "<!-- <p>скрыто</p> --><table><tr><td>ячейка 1<td>ячейка 2<tr><td>строка 2</table>"
                  "<ul><li>один<li>два</ul><p><p><p>конец</body></html>")),
              QStringLiteral("Заголовок\nКодекс\nСтатья\u00A01. Термины и «понятия» АБ &unknown; a<b\n"
                             "ячейка 1 ячейка 2\nстрока 2\nодин\nдва\nконец"));
    EXPECT_EQ(MarkupFreeText(QString()), QString());
    // A tag cut off by the end of the input is dropped with all that follows its "<", and the
    // blank before it goes too.
    EXPECT_EQ(MarkupFreeText(QStringLiteral("<p>незакрытый <b тег")), QStringLiteral("незакрытый"));
}

// The reading, the markup check, the breaks of long words and the text of a refused page read each
// tag as its row of kTags says, and any other tag as none.
TEST(MarkupGuard, EveryStageReadsATagAsItsRowSays) {
    for (const TagInfo& row : kTags) {
        // The name is converted with an explicit length, so it need not end in a zero character.
        const QString name = QString::fromUtf16(row.name.data(), qsizetype(row.name.size()));
        SCOPED_TRACE(name.toStdString());
        const unsigned kinds = row.kinds;
        const QString tag = "<" + name + ">";
        EXPECT_TRUE(CanonicalPage("<" + name + " class=c>").startsWith("<" + name + " class=\"c\""));
        if (name == u"style")
            continue; // what follows is its style sheet
        // Nested as deep as written, but for what holds nothing and what ends the one open (a
        // paragraph, an item); tables past the fourth are their text.
        const bool endsItsOwn = (kinds & kEndsParagraphTag) || name == u"li" || name == u"dt" ||
                                name == u"dd" || name == u"table";
        // One element more than the limit allows, none of them closed. The letter after each tag
        // gives every element some content.
        const QString deep = CanonicalPage(QString(tag + "a").repeated(kMaxElementDepth + 1));
        EXPECT_EQ(ExceededMarkupLimit(deep) == MarkupLimit::ElementDepth, !(kinds & kVoidTag) && !endsItsOwn);
        // A word goes on across the tag of what lays out in its line.
        const bool beginsLine = kinds & (kBlockTag | kLineBreakTag);
        EXPECT_EQ(BeginsLine(name), beginsLine);
        // Each half of 750 letters stays unbroken on its own, but 1500 letters in a row get a
        // break. The break therefore appears exactly when the tag does not split the word, as with
        // an inline element.
        EXPECT_EQ(
            BreakLongWordsInHtml(QString(750, u'a') + tag + QString(750, u'b')).contains(QChar(kWordBreak)),
            !beginsLine);
        // A cell's text goes on after a blank; a block's, a line break's or the head's on a line of its own.
        const QString text = name == u"td" || name == u"th"                   ? "a b"
                             : kinds & (kBlockTag | kLineBreakTag | kHeadTag) ? "a\nb"
                                                                              : "ab";
        // In the expected text, cell names are tried before the kinds, so td and th give a blank
        // whatever kinds their rows carry.
        EXPECT_EQ(MarkupFreeText(CanonicalPage("a" + tag + "b")), text);
    }
    // Tags without a row go away with their attributes while their contents stay, joined with
    // nothing in between.
    EXPECT_EQ(CanonicalPage(u"<blink class=c>a</blink><o:p>b</o:p>"), "ab");
}

// Character references read alike in every stage that resolves them: the attribute values and styles
// the page is read from, and the text of a refused page.
TEST(MarkupGuard, CharacterReferencesReadAsTheViewerReadsThem) {
    // Numbers that are zero, surrogates or beyond U+10FFFF become U+FFFD, and 128 to 159 are read
    // as Windows-1252, so 150 is an en dash, while 129, which has no character there, stays
    // U+0081. Leading zeros do not count towards overflow: sixty of them before 41 still give "A".
    // A numeric reference may lack its semicolon, a named one may not, so "&Eacute" stays as
    // written.
    const struct {
        QString text, read;
    } cases[] = {
        {"&#1040;&#x411;&#X412;", "АБВ"},
        {"&#65 without a semicolon", "A without a semicolon"},
        {"&#0;&#x110000;&#xD800;&#99999999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"&laquo;x&raquo;&nbsp;&mdash;", "«x»\u00A0—"},
        {"&AElig;&zwnj;&thetasym;&and;&AMP;&percnt;", "Æ\u200C\u03D1\u2227&%"},
        {"&#150;&#x80;&#129;&#x9F;", "–€\u0081Ÿ"},
        {"&#x" + QString(60, u'0') + "41;&#0000000065", "AA"},
        {"&amp;lt; read once", "&lt; read once"},
        {"&unknown; &amp &#; &#x; a&&b & &thetasyms; &Eacute",
         "&unknown; &amp &#; &#x; a&&b & &thetasyms; &Eacute"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveReferences(c.text), c.read) << c.text.toStdString();
        EXPECT_EQ(MarkupFreeText("<p>" + c.text), c.read) << c.text.toStdString();
    }
}

TEST(MarkupGuard, ViewerShowsTooDeepDocumentsAsTextAtOnce) {
    HtmlViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // Each of these hung the window or overflowed the stack when laid out.
    const struct {
        const char* name;
        QString html;
        MarkupLimit limit;
    } hostile[] = {
        {"20000 lists", nested("<ul><li>", "</li></ul>", 20000), MarkupLimit::ElementDepth},
        {"20000 open lists", QString("<ul><li>текст").repeated(20000), MarkupLimit::ElementDepth},
    };
    for (const auto& c : hostile) {
        viewer.loadFromString(c.html);
        viewer.waitForLoaded();
        QCoreApplication::processEvents();
        EXPECT_TRUE(viewer.shownAsText()) << c.name;
        // The source must stay the page as it was loaded, even though the viewer displays a notice
        // and plain text instead.
        EXPECT_EQ(viewer.documentSource(), c.html) << c.name;
        const QString shown = viewer.toPlainText();
        EXPECT_TRUE(shown.startsWith(MarkupTooDeepNotice(c.limit))) << c.name;
        EXPECT_TRUE(shown.contains(QStringLiteral("текст"))) << c.name;
        // Laying out again must also cope with a refused page. Nothing is compared afterwards: the
        // step passes by returning.
        viewer.reformat();
    }
    // The same viewer has just refused two pages, so this also checks that the text mode ends with
    // the next good page. The byte order mark is not a blank that trimmed() removes, so if it
    // leaked into the text the comparison below would fail.
    viewer.loadFromBytes(tables(3).toUtf8().prepend("\xEF\xBB\xBF"));
    viewer.waitForLoaded();
    EXPECT_FALSE(viewer.shownAsText());
    EXPECT_EQ(viewer.toPlainText().trimmed(), QStringLiteral("текст"));
    // Tables nested past any limit keep their markup: the deepest are shown as their text.
    for (const int levels : {11, 20, 3000}) {
        SCOPED_TRACE(levels);
        // The title tells the two displays apart: MarkupFreeText keeps it as a line of text, while
        // a page laid out normally shows only the cell's "текст".
        viewer.loadFromString("<title>Таблицы</title>" + tables(levels));
        viewer.waitForLoaded();
        EXPECT_FALSE(viewer.shownAsText());
        EXPECT_EQ(viewer.toPlainText().trimmed(), QStringLiteral("текст"));
    }
}

TEST(MarkupGuard, ARefusedPageNamesTheLimitItExceeded) {
    // Each item leaves itself and a bold element open, so 997 items make 1994 levels, just under
    // the viewer's 2000, and the 1001 items of a case below make 2002. The element limit of 64 is
    // not what stops either list.
    const QString deepList = "<ul>" + QString("<li><b>пункт").repeated(997);
    const struct {
        const char* name;
        QString html;
        MarkupLimit limit;
    } cases[] = {
        {"100 divisions", QString("<div>").repeated(100) + "текст", MarkupLimit::ElementDepth},
        {"1001 open list items", "<ul>" + QString("<li><b>пункт").repeated(1001), MarkupLimit::ViewerDepth},
        {"997 open list items, then 1 MiB of stray closing tags",
         deepList + QString("</i>").repeated(256 * 1024), MarkupLimit::ClosingTags},
        {"the same list closed by 20000 tags of nothing", deepList + QString("</u>").repeated(20000),
         MarkupLimit::ClosingTags},
        {"997 open list items alone", deepList, MarkupLimit::None},
    };
    // One viewer serves all cases, and the accepted page comes last, after refused ones, so a
    // leftover text mode would show up there.
    HtmlViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExceededMarkupLimit(c.html), c.limit);
        viewer.loadFromString(c.html);
        viewer.waitForLoaded();
        EXPECT_EQ(viewer.shownAsText(), c.limit != MarkupLimit::None);
        if (c.limit != MarkupLimit::None) {
            // Compares the whole first line, so the notice must stand alone on it, with the page's
            // text starting below.
            EXPECT_EQ(viewer.toPlainText().section(u'\n', 0, 0), MarkupTooDeepNotice(c.limit));
        }
    }
    // Each limit has a line of its own, which names it.
    EXPECT_TRUE(MarkupTooDeepNotice(MarkupLimit::ElementDepth).contains("64 уровней"));
    EXPECT_TRUE(MarkupTooDeepNotice(MarkupLimit::ViewerDepth).contains("2000 уровней"));
    EXPECT_TRUE(MarkupTooDeepNotice(MarkupLimit::ClosingTags).contains("закрывающих тегов"));
}

// Word processors nest tags of their own, which the viewer leaves out: however deep they nest, the
// page keeps its bold and its tables.
TEST(MarkupGuard, TagsTheViewerLeavesOutNestToNoDepth) {
    HtmlViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    for (const char* tag : {"o:p", "section"}) {
        SCOPED_TRACE(tag);
        // Seventy wrappers are more than the 64 levels allowed, so the page would be refused if
        // these tags counted at all.
        const QString html = "<html><body>" + QString("<%1>").arg(tag).repeated(70) +
                             "<p><b>жирный</b> текст</p><table border=1><tr><td>ячейка<td>вторая</table>" +
                             QString("</%1>").arg(tag).repeated(70) + "</body></html>";
        viewer.loadFromString(html);
        viewer.waitForLoaded();
        EXPECT_FALSE(viewer.shownAsText());
        const QTextCursor bold = viewer.document()->find(QStringLiteral("жирный"));
        ASSERT_FALSE(bold.isNull());
        // The cursor returned by find() selects the match and stands at its end, so the format
        // read here is that of the word's last letter.
        EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
        const QTextCursor cell = viewer.document()->find(QStringLiteral("ячейка"));
        ASSERT_FALSE(cell.isNull());
        // A cursor has a current table only inside a real table of the document, so the cell's
        // text shown as plain lines would not pass.
        EXPECT_NE(cell.currentTable(), nullptr);
    }
}
