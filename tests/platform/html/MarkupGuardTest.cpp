// The check of markup depth before layout, and the text shown instead of a document that fails it.

#include "platform/html/MarkupGuard.h"
#include "platform/html/HtmlViewer.h"

#include <QTest>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

using namespace platform::html;

namespace {

QString nested(const QString& open, const QString& close, int levels, const QString& inner = "текст") {
    return open.repeated(levels) + inner + close.repeated(levels);
}

QString tables(int levels) {
    return nested("<table border=1 width=\"100%\"><tr><td>", "</td></tr></table>", levels);
}

} // namespace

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
        {"11 tables", tables(11), true},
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
    for (const auto& c : cases)
        EXPECT_EQ(MarkupTooDeep(c.html), c.tooDeep) << c.name;
}

TEST(MarkupGuard, TextWithoutMarkup) {
    EXPECT_EQ(MarkupFreeText(QStringLiteral(
                  "<html><head><title>Заголовок</title><style>p {color: red}</style>"
                  "<script>var a = '<p>';</script></head><body><h1>Кодекс</h1>"
                  "<p>Статья&nbsp;1.   Термины\r\n  и &laquo;понятия&raquo; &#1040;&#x411; &unknown; a&lt;b"
                  "<!-- <p>скрыто</p> --><table><tr><td>ячейка 1<td>ячейка 2<tr><td>строка 2</table>"
                  "<ul><li>один<li>два</ul><p><p><p>конец</body></html>")),
              QStringLiteral("Заголовок\nКодекс\nСтатья\u00A01. Термины и «понятия» АБ &unknown; a<b\n"
                             "ячейка 1 ячейка 2\nстрока 2\nодин\nдва\nконец"));
    EXPECT_EQ(MarkupFreeText(QString()), QString());
    EXPECT_EQ(MarkupFreeText(QStringLiteral("<p>незакрытый <b тег")), QStringLiteral("незакрытый"));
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
    } hostile[] = {
        {"20 tables", "<title>Таблицы</title>" + tables(20)},
        {"3000 tables", tables(3000)},
        {"20000 lists", nested("<ul><li>", "</li></ul>", 20000)},
        {"20000 open lists", QString("<ul><li>текст").repeated(20000)},
    };
    for (const auto& c : hostile) {
        viewer.loadFromString(c.html);
        QCoreApplication::processEvents();
        EXPECT_TRUE(viewer.shownAsText()) << c.name;
        EXPECT_EQ(viewer.documentSource(), c.html) << c.name;
        const QString shown = viewer.toPlainText();
        EXPECT_TRUE(shown.startsWith(MarkupTooDeepNotice())) << c.name;
        EXPECT_TRUE(shown.contains(QStringLiteral("текст"))) << c.name;
        viewer.reformat();
    }
    viewer.loadFromBytes(tables(3).toUtf8().prepend("\xEF\xBB\xBF"));
    EXPECT_FALSE(viewer.shownAsText());
    EXPECT_EQ(viewer.toPlainText().trimmed(), QStringLiteral("текст"));
}
