/*
 * Checks a rich-text document viewer from the outside: HTML goes in from a file or a string, and
 * the tests read back its source, title, plain text, scroll position, selection, signals, images
 * and printed output. Most tests use a fixture whose viewer is already on screen, because clicks,
 * caret rectangles and scroll positions need a real layout. Small helpers build input (encoded
 * bytes, images, a long document) and turn the viewer's state into values that compare easily.
 * Each test loads its own document first, and later steps within a test often depend on the
 * cursor, scroll position or file left by earlier ones.
 */
#include "platform/html/HtmlViewer.h"
#include "platform/html/PrintPreview.h"
#include "tests/common/AddressSpaceLimit.h"
#include "tests/platform/html/ShownViewer.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

#include "tests/common/QStringPrinter.h"

using platform::html::HtmlViewer;

namespace {

// Encodes text as a legacy single-byte Cyrillic file would hold it. Qt finds this encoding by name
// only when it is built with ICU support, so the tests that use it need such a build.
QByteArray cp1251(const QString& s) {
    QStringEncoder encoder("windows-1251");
    return encoder(s);
}

// Makes a one-colour 8x8 image in memory. PNG is lossless, so a pixel read back later can be
// compared exactly, and the unusual size itself serves as the sign that these very bytes were
// loaded.
QByteArray pngBytes(QColor color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The document keeps a loaded image as bytes, an image or a pixmap.
QImage imageOf(const QVariant& resource) {
    // The type is tested before converting because the same resource can come in several forms. A
    // missing resource is an invalid variant and falls through to the last cast, which gives a
    // null image of size 0x0; callers rely on that to tell "not loaded" from 8x8.
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    if (resource.typeId() == QMetaType::QPixmap)
        return qvariant_cast<QPixmap>(resource).toImage();
    return qvariant_cast<QImage>(resource);
}

// Many paragraphs, so that the anchors lie well below the first screen.
QString longDocument() {
    // Two anchor forms are placed on purpose: the first is an empty element before its text, the
    // second wraps the text. With 60 filler paragraphs before, between and after, the anchors have
    // clearly different positions and there is still enough text below the second one to scroll it
    // to the top.
    QString html = QStringLiteral("<html><head><title>Длинный документ</title></head><body>");
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<p>Абзац %1 вводной части.</p>").arg(i);
    html += QStringLiteral("<p><a name=\"прил1\"></a>Приложение 1</p>");
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<p>Абзац %1 первого приложения.</p>").arg(i);
    html += QStringLiteral("<p><a name=\"прил2\">Приложение 2</a></p>");
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<p>Абзац %1 второго приложения.</p>").arg(i);
    return html + QStringLiteral("</body></html>");
}

// Adds text lookup to the shared fixture, which supplies the shown viewer. The size is fixed at
// 500x300 so that the long document needs scrolling and short ones do not.
class HtmlViewerTest : public KordoTest::ShownViewerTest {
protected:
    HtmlViewerTest() : ShownViewerTest(QSize(500, 300)) {}

    // The centre of the first character of a text shown in the viewer, in viewport coordinates.
    QPoint pointOfText(const QString& text) {
        // The position is one past the start of the match, so the caret rectangle falls inside the
        // text and not on its left border, where a hit test for a link could miss. The result
        // depends on the current scroll position, so it must be taken again after scrolling.
        const QTextCursor found = viewer.document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(viewer.document());
        at.setPosition(found.selectionStart() + 1);
        return viewer.cursorRect(at).center();
    }
};

TEST_F(HtmlViewerTest, LoadsFileDecodingItAndKeepsTheRawSourceWithComments) {
    // The markup names no charset, so the right text can come out only if the loader itself takes
    // the bytes as windows-1251. It also holds line breaks as \r\n and a comment, both of which
    // the returned source must keep although the comment is not shown.
    const QString html = QStringLiteral("<html><head><title>Таможенный акциз</title></head><body>\r\n"
                                        "<p>Действующая редакция.</p>"
                                        "<!--PrevEdit1<p>Старая редакция абзаца.</p>-->\r\n"
                                        "<p><a href=\"PrevEdit1\">Предыдущая редакция</a></p></body></html>");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("RQ000001.htm"));
    QFile file(path);
    // Opened without text mode, so the \r\n pairs reach the disk unchanged on any platform and the
    // source can be compared exactly.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp1251(html));
    // Closing flushes the buffered bytes; until then the viewer could read an empty or partial
    // file.
    file.close();

    QString error;
    ASSERT_TRUE(viewer.loadFromFile(path, &error)) << error.toStdString();
    EXPECT_EQ(viewer.documentSource(), html);
    EXPECT_EQ(viewer.documentTitle(), QStringLiteral("Таможенный акциз"));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Действующая редакция.")));
    EXPECT_FALSE(viewer.toPlainText().contains(QStringLiteral("Старая редакция")));

    // A missing file is reported and leaves the shown document as it was.
    EXPECT_FALSE(viewer.loadFromFile(dir.filePath(QStringLiteral("none.htm")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(viewer.documentSource(), html);

    // A document without a title must clear the one from the previous load, so the expected title
    // is empty and not the earlier text.
    viewer.loadFromString(QStringLiteral("<p>Без заголовка</p>"));
    EXPECT_EQ(viewer.documentTitle(), QString());
    EXPECT_EQ(viewer.documentSource(), QStringLiteral("<p>Без заголовка</p>"));
}

// Guards memory use: the buffer for a file should follow its real size. The file is 8 bytes, while
// the room given is 24 MiB, so a reader that first reserved the full limit could not succeed.
TEST_F(HtmlViewerTest, ASmallFileIsReadWithoutReservingTheWholeLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("RQ000001.htm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>x</p>");
    file.close();
    // Less room than the limit of a document file.
    ASSERT_GT(HtmlViewer::kMaxFileBytes, 32LL << 20);
    EXPECT_EQ(KordoTest::RunWithAddressSpaceBudget(24LL << 20,
                                                   [&] {
                                                       QString error;
                                                       return viewer.loadFromFile(path, &error);
                                                   }),
              0);
}

TEST_F(HtmlViewerTest, GoesToCyrillicAnchorsAndRestoresStoredPositions) {
    viewer.loadFromString(longDocument());
    EXPECT_EQ(viewer.verticalPosition(), 0);

    struct Case {
        const char* name;
        QString anchor;
        bool found;
    };
    // The order of rows matters: the first one found must be the upper anchor, since the later
    // found rows are compared with it. The percent-encoded row is the UTF-8 form of the same name
    // as the second row, so both lead to the lower anchor.
    const Case cases[] = {
        {"empty anchor with hash", QStringLiteral("#прил1"), true},
        {"anchor around text, no hash", QStringLiteral("прил2"), true},
        {"percent-encoded name", QStringLiteral("#%D0%BF%D1%80%D0%B8%D0%BB2"), true},
        {"unknown name", QStringLiteral("#прил9"), false},
        {"bare hash", QStringLiteral("#"), false},
    };
    int anchor1 = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the top. For a name that is not found, a position still at 0 then
        // proves that the failed lookup did not scroll.
        viewer.setVerticalPosition(0);
        EXPECT_EQ(viewer.positionToAnchor(c.anchor), c.found);
        if (!c.found) {
            EXPECT_EQ(viewer.verticalPosition(), 0);
            continue;
        }
        EXPECT_GT(viewer.verticalPosition(), 0);
        if (anchor1 < 0)
            anchor1 = viewer.verticalPosition();
        else
            EXPECT_GT(viewer.verticalPosition(), anchor1);
    }

    // The anchor's line is at the top of the viewport.
    viewer.positionToAnchor(QStringLiteral("#прил1"));
    const QPoint top = pointOfText(QStringLiteral("Приложение 1"));
    EXPECT_GE(top.y(), 0);
    // The bound is two line heights, not zero, to leave room for paragraph margins and font
    // differences between systems.
    EXPECT_LT(top.y(), viewer.fontMetrics().height() * 2);

    // A stored position comes back after the document is loaded again.
    const int stored = viewer.verticalPosition();
    viewer.loadFromString(longDocument());
    EXPECT_EQ(viewer.verticalPosition(), 0);
    viewer.setVerticalPosition(stored);
    // The layout is redone after the position is set, so the check also covers a position being
    // lost or shifted by reformatting.
    viewer.reformat();
    EXPECT_EQ(viewer.verticalPosition(), stored);
}

// Uses its own viewer and not the fixture, because the fixture's viewer is already shown. A hidden
// widget may not have its final layout yet, so the request made before show() has to be kept and
// applied afterwards.
TEST(HtmlViewerHidden, AnchorAndPositionSetBeforeShowApplyWhenShown) {
    for (bool byAnchor : {true, false}) {
        SCOPED_TRACE(byAnchor ? "anchor" : "position");
        HtmlViewer viewer;
        viewer.resize(500, 300);
        viewer.loadFromString(longDocument());
        if (byAnchor)
            EXPECT_TRUE(viewer.positionToAnchor(QStringLiteral("#прил2")));
        else
            viewer.setVerticalPosition(400);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        // The second anchor has 121 paragraphs above it, which is far more than 400 pixels of
        // text, so a larger value shows that the anchor was really reached.
        if (byAnchor)
            EXPECT_GT(viewer.verticalPosition(), 400);
        else
            EXPECT_EQ(viewer.verticalPosition(), 400);
    }
}

TEST_F(HtmlViewerTest, FindsForwardFromTheCursorIgnoringCaseUnlessAsked) {
    viewer.loadFromString(QStringLiteral("<p>Первый ТОВАР и второй товар.</p><p>Третий абзац.</p>"));

    // Each search continues from the selection left by the previous one, so the steps cannot be
    // reordered. The first two calls find the upper-case and then the lower-case word, and the
    // third has nothing left below.
    EXPECT_TRUE(viewer.findText(QStringLiteral("товар")));
    EXPECT_EQ(viewer.selectedPlainText(), QStringLiteral("ТОВАР"));
    EXPECT_TRUE(viewer.findText(QStringLiteral("товар")));
    EXPECT_EQ(viewer.selectedPlainText(), QStringLiteral("товар"));
    const int second = viewer.textCursor().selectionStart();

    // Past the last match: not found, and the selection stays.
    EXPECT_FALSE(viewer.findText(QStringLiteral("товар")));
    EXPECT_EQ(viewer.textCursor().selectionStart(), second);

    // With wrap-around the search goes on from the top.
    EXPECT_TRUE(viewer.findText(QStringLiteral("товар"), false, true));
    EXPECT_EQ(viewer.selectedPlainText(), QStringLiteral("ТОВАР"));

    // Case-sensitive search skips "ТОВАР".
    viewer.moveCursor(QTextCursor::Start);
    EXPECT_TRUE(viewer.findText(QStringLiteral("товар"), true));
    EXPECT_EQ(viewer.textCursor().selectionStart(), second);

    // With wrap-around on, a word that is absent must still end in false and not circle forever.
    // An empty search text counts as not found.
    EXPECT_FALSE(viewer.findText(QStringLiteral("отсутствует"), false, true));
    EXPECT_FALSE(viewer.findText(QString()));
}

TEST_F(HtmlViewerTest, CopiesTheSelectionAsPlainTextOnly) {
    viewer.loadFromString(
        QStringLiteral("<p><b>Код</b> 0101210000</p><table><tr><td>ставка</td></tr></table>"));
    viewer.selectAllText();
    const QString selected = viewer.selectedPlainText();
    // The newline shows that paragraph ends are converted: a Qt text cursor marks them in selected
    // text with U+2029, which other programs would not treat as a line break.
    EXPECT_TRUE(selected.contains(QStringLiteral("Код 0101210000\n")));
    EXPECT_TRUE(selected.contains(QStringLiteral("ставка")));

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    viewer.copySelectionToClipboard();
    EXPECT_EQ(clipboard->text(), selected);

    // The control's own copy (Ctrl+C) gives plain text too, no HTML.
    clipboard->clear();
    viewer.copy();
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_FALSE(clipboard->mimeData()->hasHtml());
    EXPECT_EQ(clipboard->text(), selected);
}

TEST_F(HtmlViewerTest, LinkClickReportsTheHrefAsWrittenAndDoesNotNavigate) {
    struct Link {
        QString html;     // the href attribute as written
        QString expected; // what the owner receives
        QString text;
    };
    const Link links[] = {
        {QStringLiteral("RQ020214.htm#прил1"), QStringLiteral("RQ020214.htm#прил1"),
         QStringLiteral("ссылка один")},
        {QStringLiteral("#прил2"), QStringLiteral("#прил2"), QStringLiteral("ссылка два")},
        {QStringLiteral("..\\docs\\RQ000003.htm"), QStringLiteral("..\\docs\\RQ000003.htm"),
         QStringLiteral("ссылка три")},
        {QStringLiteral("RQ 4.htm#a%20b"), QStringLiteral("RQ 4.htm#a%20b"), QStringLiteral("ссылка четыре")},
        {QStringLiteral("PrevEdit&amp;1"), QStringLiteral("PrevEdit&1"), QStringLiteral("ссылка пять")},
        {QStringLiteral("HTTP://Example.COM/x"), QStringLiteral("HTTP://Example.COM/x"),
         QStringLiteral("ссылка шесть")},
        {QStringLiteral("RQ7.htm#%D0%BF%D1%80%D0%B8%D0%BB1"),
         QStringLiteral("RQ7.htm#%D0%BF%D1%80%D0%B8%D0%BB1"), QStringLiteral("ссылка семь")},
        {QStringLiteral("RQ%41%5c8.htm"), QStringLiteral("RQ%41%5c8.htm"), QStringLiteral("ссылка восемь")},
    };
    QString html = QStringLiteral("<html><body>");
    for (const auto& l : links)
        html += QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(l.html, l.text);
    html += QStringLiteral("</body></html>");
    viewer.loadFromString(html);
    const QString shownText = viewer.toPlainText();

    // The signal carries two values: the href at index 0 and whether Control was held at index 1.
    // The spy is cleared before each click so that a count of 1 belongs to that click alone.
    QSignalSpy spy(&viewer, &HtmlViewer::hotSpotClicked);
    for (const auto& l : links) {
        for (bool control : {false, true}) {
            SCOPED_TRACE(l.expected.toStdString() + (control ? " with Control" : ""));
            spy.clear();
            const QPoint at = pointOfText(l.text);
            EXPECT_EQ(viewer.anchorAt(at), l.expected);
            // The click is sent to the viewport and not to the viewer, because the point is in
            // viewport coordinates and a scroll area receives its mouse events there.
            QTest::mouseClick(viewer.viewport(), Qt::LeftButton,
                              control ? Qt::ControlModifier : Qt::NoModifier, at);
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.at(0).at(0).toString(), l.expected);
            EXPECT_EQ(spy.at(0).at(1).toBool(), control);
        }
    }
    // Links activated from the keyboard (Tab from link to link, Enter) arrive as written too.
    viewer.setFocus();
    // Tab moves to the next link after the cursor, so starting at the top makes the keyboard loop
    // meet the links in the same order as the array.
    viewer.moveCursor(QTextCursor::Start);
    for (const auto& l : links) {
        SCOPED_TRACE("keyboard " + l.expected.toStdString());
        spy.clear();
        QTest::keyClick(&viewer, Qt::Key_Tab);
        QTest::keyClick(&viewer, Qt::Key_Return);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), l.expected);
        EXPECT_FALSE(spy.at(0).at(1).toBool());
    }

    // After all the activations the same document must still be in place. The source URL stays
    // empty because the content came from a string; following a link would have set it.
    EXPECT_EQ(viewer.documentSource(), html);
    EXPECT_EQ(viewer.toPlainText(), shownText);
    EXPECT_EQ(viewer.source(), QUrl());
}

// The lines of the shown document: one per block, blanks at the ends dropped.
QStringList shownLines(const HtmlViewer& v) {
    // Line breaks within a block appear as "|", so a <BR> can be told from a new paragraph.
    // Trimming also drops non-breaking spaces, which is why a block starting with &nbsp; is
    // expected as just "B".
    QStringList lines;
    for (QTextBlock b = v.document()->begin(); b.isValid(); b = b.next())
        lines << b.text().replace(QChar::LineSeparator, u'|').trimmed();
    return lines;
}

TEST_F(HtmlViewerTest, TextAfterAClosedParagraphStartsANewLine) {
    struct Case {
        const char* html;
        QStringList lines;
    };
    // The expected empty strings are the blocks Qt keeps around a table: one before it when
    // nothing precedes it, and one after it. The third and last rows hold a </p> inside a comment
    // and inside a quoted attribute, where it is plain text and must not be taken for a closing
    // tag.
    const Case cases[] = {
        // The whole report's head: the regime's paragraph, then the countries on lines of their own.
        {"<HTML><BODY><p><b>Режим: </b>Импорт</p>\r\n<b>Торгующая страна: </b><BR>\r\n"
         "<b>Страна происхождения: </b><BR>\r\n</BODY></HTML>",
         {"Режим: Импорт", "Торгующая страна: |Страна происхождения: |"}},
        // A </p> that closes nothing, as after the duty note.
        {"<HTML><BODY>Ставка 5%<BR>пошлины).</p>\r\n<b>Акциз: </b><BR></BODY></HTML>",
         {"Ставка 5%|пошлины).", "Акциз: |"}},
        {"<HTML><BODY><p>A</p> <!-- c </p> --> \r\n&nbsp;B</BODY></HTML>", {"A", "B"}},
        {"<HTML><BODY><table><tr><td><p>A</p>\r\n<font color=red>B</font></td></tr></table></BODY></HTML>",
         {"", "A", "B", ""}},
        // Nothing to break: no empty lines are added.
        {"<HTML><BODY><p>A</p>\r\n<p>B</p>\r\n</BODY></HTML>", {"A", "B"}},
        {"<HTML><BODY><p>A</p>\r\n<table><tr><td>B</td></tr></table></BODY></HTML>", {"A", "B", ""}},
        {"<HTML><BODY><p title=\"a</p>b\">A</p></BODY></HTML>", {"A"}},
    };
    for (const Case& c : cases) {
        const QString html = QString::fromUtf8(c.html);
        viewer.loadFromString(html);
        EXPECT_EQ(shownLines(viewer), c.lines) << c.html;
        // Whatever is done to get the new lines must stay out of the source, which is compared
        // with the input after each load.
        EXPECT_EQ(viewer.documentSource(), html);
    }
}

TEST_F(HtmlViewerTest, ReadsNoStyleSheetFromDisk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString css = dir.filePath(QStringLiteral("red.css"));
    {
        QFile file(css);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("p { color: #ff0000; }");
    }
    viewer.loadFromString(QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" "
                                         "href=\"%1\"></head><body><p>Текст</p></body></html>")
                              .arg(css));
    QTextCursor cursor(viewer.document());
    // A cursor's character format describes the character before it, so position 1 gives the
    // format of the first letter.
    cursor.setPosition(1);
    EXPECT_NE(cursor.charFormat().foreground().color(), QColor(0xff, 0, 0));
}

TEST_F(HtmlViewerTest, ImagesAreAskedOfTheOwnerByTheirSourceAsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString onDisk = dir.filePath(QStringLiteral("disk.png"));
    {
        QFile file(onDisk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(Qt::blue));
    }

    const QString served1 = QStringLiteral("images/рис 1.png");
    const QString served2 = QStringLiteral("img\\RQ000001_2.png");
    const QString missing = QStringLiteral("img/нет.png");
    const QString html =
        QStringLiteral("<p><img src=\"%1\"> <img src=\"%2\"> <img src=\"%3\"> <img src=\"%4\"></p>")
            .arg(served1, served2, missing, onDisk);

    // Records each request in order of arrival. An empty answer from the handler means that the
    // image is not served, and the viewer has to accept that as final.
    QStringList asked;
    viewer.setImageRequestHandler([&](const QString& src) {
        asked << src;
        if (src == served1)
            return pngBytes(Qt::red);
        if (src == served2)
            return pngBytes(Qt::green);
        return QByteArray();
    });
    viewer.loadFromString(html);
    // Layout and painting are both run twice, with pending events handled in between, to give the
    // viewer several occasions to ask again. One request per image then shows that answers are
    // remembered, including the empty ones.
    viewer.reformat();
    viewer.repaint();
    QCoreApplication::processEvents();
    viewer.reformat();
    viewer.repaint();

    // Each image is asked for once, by its src exactly as written.
    for (const QString& src : {served1, served2, missing, onDisk}) {
        SCOPED_TRACE(src.toStdString());
        EXPECT_EQ(asked.count(src), 1);
    }
    // Together with the single count for each source, a total of four rules out requests under
    // some altered spelling.
    EXPECT_EQ(asked.size(), 4);

    struct Shown {
        QString src;
        QColor colour;
    };
    const Shown shown[] = {{served1, Qt::red}, {served2, Qt::green}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.src.toStdString());
        const QImage image = imageOf(viewer.document()->resource(QTextDocument::ImageResource, QUrl(s.src)));
        EXPECT_EQ(image.size(), QSize(8, 8));
        EXPECT_EQ(image.pixelColor(4, 4), s.colour);
    }
    // An image the owner does not serve is not read from disk behind its back.
    for (const QString& src : {missing, onDisk}) {
        SCOPED_TRACE(src.toStdString());
        const QImage image = imageOf(viewer.document()->resource(QTextDocument::ImageResource, QUrl(src)));
        // The check is for "not 8x8" and not for a null image, so a placeholder of another size is
        // accepted. The file on disk is a valid 8x8 image, so reading it would fail here.
        EXPECT_NE(image.size(), QSize(8, 8));
    }

    // Without a handler nothing is read either.
    HtmlViewer bare;
    bare.loadFromString(QStringLiteral("<p><img src=\"%1\"></p>").arg(onDisk));
    bare.reformat();
    EXPECT_NE(imageOf(bare.document()->resource(QTextDocument::ImageResource, QUrl(onDisk))).size(),
              QSize(8, 8));
}

TEST_F(HtmlViewerTest, DefaultFontAndBackgroundOutliveDocumentLoads) {
    viewer.setDefaultFont(QStringLiteral("DejaVu Serif"), 17);
    viewer.setBackgroundColor(QColor(0xEE, 0xDD, 0x99));
    // Two loads are made because settings could survive the first document and still be lost when
    // it is replaced.
    viewer.loadFromString(QStringLiteral("<p>Первый</p>"));
    viewer.loadFromString(QStringLiteral("<p>Второй</p>"));

    EXPECT_EQ(viewer.document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(viewer.document()->defaultFont().pointSize(), 17);
    const QImage shot = viewer.viewport()->grab().toImage();
    // The document is a single line at the top, so a point five pixels in from the lower right
    // corner shows background and no text.
    EXPECT_EQ(shot.pixelColor(shot.width() - 5, shot.height() - 5), QColor(0xEE, 0xDD, 0x99));
}

TEST_F(HtmlViewerTest, FixedFontSetsPreformattedAndCodeTextButNotBodyText) {
    viewer.setDefaultFont(QStringLiteral("Times New Roman"), 12);
    viewer.setFixedFont(QStringLiteral("Courier New"));
    viewer.loadFromString(QStringLiteral("<p>обычный</p>"));
    viewer.loadFromString(
        QStringLiteral("<p>обычный</p><pre>таблица</pre><p><tt>tt</tt> <code>code</code></p>"
                       "<p><code style=\"font-family: Arial\">свой</code></p>"));
    // Body text may carry no family in its own format, in which case it is drawn in the document's
    // default font; the lambda falls back to that, so both kinds of text can be compared by name.
    // The last sample names its font inline, which must win over the fixed font.
    auto familyOf = [this](const QString& text) {
        const QTextCursor found = viewer.document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(viewer.document());
        at.setPosition(found.selectionStart() + 1);
        const QStringList families = at.charFormat().fontFamilies().toStringList();
        return families.isEmpty() ? viewer.document()->defaultFont().family() : families.first();
    };
    const struct {
        QString text;
        QString family;
    } cases[] = {
        {QStringLiteral("обычный"), QStringLiteral("Times New Roman")},
        {QStringLiteral("таблица"), QStringLiteral("Courier New")},
        {QStringLiteral("tt"), QStringLiteral("Courier New")},
        {QStringLiteral("code"), QStringLiteral("Courier New")},
        {QStringLiteral("свой"), QStringLiteral("Arial")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(familyOf(c.text), c.family) << c.text.toStdString();
}

TEST_F(HtmlViewerTest, PrintPreviewShowsTheDocumentAndReportsCancel) {
    viewer.loadFromString(longDocument());
    bool sawPreview = false;
    int sheets = 0;
    // The preview call blocks in its own event loop, so the timer is queued beforehand and fires
    // once the dialog is running. It inspects the window from inside and then rejects it, which
    // makes the blocked call return false.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<platform::html::PrintPreview*>(QApplication::activeModalWidget());
        sawPreview = dialog != nullptr;
        if (!dialog)
            return;
        // The sheets come while the window answers; all of them before the cancel.
        while (!dialog->complete() && dialog->job())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sheets = dialog->sheetsShown();
        dialog->reject();
    });
    EXPECT_FALSE(viewer.printWithPreview());
    EXPECT_TRUE(sawPreview);
    EXPECT_GT(sheets, 1);
}

TEST_F(HtmlViewerTest, PrintsToPdf) {
    viewer.loadFromString(longDocument());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QString error;
    ASSERT_TRUE(viewer.printToPdf(path, &error)) << error.toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "Page" is part of the pattern so that the "/Type /Pages" tree node is
    // not counted as a page.
    EXPECT_GT(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1); // more than one page

    EXPECT_FALSE(viewer.printToPdf(dir.filePath(QStringLiteral("no/such/folder/doc.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());

    // A print that cannot be written whole (every file of more than a few bytes fails, as on a
    // full disk) leaves the file it would replace, and nothing beside it.
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("старый");
    }
    // Lowers only the soft limit and keeps the hard one, so that the old value can be put back
    // without special rights. Writes past 1024 bytes then fail, and a PDF of this document is far
    // larger.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the oversized write returns an
    // error that the viewer can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{1024, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    error.clear();
    const bool printed = viewer.printToPdf(path, &error);
    // The limit and the signal handler belong to the whole process, so they are restored before
    // the results are checked; a failed assertion would otherwise leave later tests unable to
    // write files.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(printed);
    EXPECT_FALSE(error.isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("старый"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.pdf")});
}

TEST_F(HtmlViewerTest, APrintStoppedWritesNothingAndSaysSo) {
    QString page;
    // Long enough to give more than 50 pages, so a stop after the first sheet clearly falls in the
    // middle of the print.
    for (int i = 0; i < 3000; ++i)
        page += QStringLiteral("<p>Абзац %1 длинного документа для печати.</p>").arg(i);
    viewer.loadFromString(page);
    ASSERT_TRUE(viewer.waitForLoaded());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    int sheets = 0;
    // The stop request is made from inside the progress signal, while printToPdf is still running.
    // The last reported number is kept, so a final value of 1 shows that no further sheet was
    // announced after the stop.
    const auto stop =
        QObject::connect(&viewer, &platform::html::HtmlViewer::printProgress, &viewer, [&](int made) {
            sheets = made;
            viewer.stopPrinting();
        });
    QString error;
    EXPECT_FALSE(viewer.printToPdf(path, &error));
    // Must come before the second print, which would otherwise be stopped at its first sheet too.
    // That second print also shows that a stop request does not carry over to the next job.
    QObject::disconnect(stop);
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // The next print is made whole.
    ASSERT_TRUE(viewer.printToPdf(path, &error)) << error.toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_GT(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 50);
}

} // namespace
