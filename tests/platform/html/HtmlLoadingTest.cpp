// Loading of long documents: built off the window's thread, shown first in part, then whole.

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LongBlocks.h"
#include "platform/html/ViewerDocument.h"

#include <QApplication>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/QStringPrinter.h"

using platform::html::BuildsRunning;
using platform::html::HtmlViewer;
using platform::html::kAtOnceChars;

namespace {

// A document well over what loads at once: numbered paragraphs, a table long enough to be cut
// into parts, one paragraph long enough to be cut into parts (of words each written once), and
// the marker in its last paragraph.
QString longDocument(const QString& marker, int paragraphs = 900) {
    QString html = QStringLiteral("<html><head><title>%1</title></head><body>").arg(marker);
    for (int i = 0; i < paragraphs; ++i)
        html += QStringLiteral("<p>Абзац %1 документа %2 с обычными словами.</p>").arg(i).arg(marker);
    html += QStringLiteral("<table border=1>");
    for (int r = 0; r < 1200; ++r)
        html += QStringLiteral("<tr><td>%1</td><td>строка %1</td></tr>").arg(r);
    html += QStringLiteral("</table><p>");
    for (int i = 0; i < 8000; ++i)
        html += QStringLiteral("слово%1 ").arg(i);
    html += QStringLiteral("</p><p><a name=\"конец\"></a>Конец %1</p></body></html>").arg(marker);
    return html;
}

QString shortDocument(const QString& marker) {
    return QStringLiteral("<p>Короткий документ %1</p>").arg(marker);
}

// The text the layout of the document gives, as a plain QTextDocument reads it.
QString plainTextOf(const QString& html) {
    QTextDocument reference;
    reference.setHtml(html);
    QTextCursor all(&reference);
    all.select(QTextCursor::Document);
    return all.selection().toPlainText();
}

testing::AssertionResult buildsEnd() {
    return KordoTest::HoldsWithin([] { return BuildsRunning() == 0; }, 30000);
}

class HtmlLoadingTest : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        viewer = new HtmlViewer(window.get());
        layout->addWidget(viewer);
        window->resize(600, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        EXPECT_TRUE(buildsEnd());
    }
    QString shownText() const { return viewer->document()->toPlainText(); }

    bool waitCursor() const { return viewer->viewport()->cursor().shape() == Qt::WaitCursor; }
    std::unique_ptr<QWidget> window;
    HtmlViewer* viewer = nullptr;
};

TEST_F(HtmlLoadingTest, TheWindowAnswersWhileALongDocumentLoadsAndTheWholeFollows) {
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    int firstScreens = 0;
    QObject::connect(viewer, &HtmlViewer::firstScreenShown, [&] { ++firstScreens; });
    viewer->loadFromString(longDocument(QStringLiteral("Д1")));
    EXPECT_TRUE(viewer->isLoading());
    EXPECT_TRUE(waitCursor()) << "the wait cursor shows while the document loads";
    EXPECT_EQ(ticks, 0);
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    EXPECT_GT(ticks, 0) << "the event loop ran while the document was built";
    EXPECT_EQ(firstScreens, 1);
    EXPECT_FALSE(waitCursor());
    EXPECT_TRUE(shownText().contains(QStringLiteral("Конец Д1")));
    EXPECT_EQ(viewer->documentTitle(), QStringLiteral("Д1"));
}

// A short page is built within the load call, but for one the guard against the layout's wall
// would lay out to measure (letters spaced a line apart, 500 pixels high, here): that may take
// seconds, and is done off the window's thread. So is one of many lines in few characters (each
// line of preformatted text a paragraph: 40,000 of them took 200 ms to build).
TEST_F(HtmlLoadingTest, AShortPageOfACostlyBuildIsBuiltOffTheWindowsThread) {
    viewer->loadFromString(QStringLiteral("<p>Краткая</p>"));
    EXPECT_FALSE(viewer->isLoading());
    EXPECT_EQ(shownText(), QStringLiteral("Краткая"));

    const QString pages[] = {
        "<p style=\"letter-spacing:300px; line-height:500px\">" + QString("сл ").repeated(16000) +
            "</p><p>Конец</p>",
        // A row too wide, cut into short rows: the parts are laid out alone to be given their widths.
        "<table><tr>" + QString("<td><table border=1><tr><td>сл сл<td>y</table>").repeated(150) + "</table>",
        "<pre>сл сл" + QString(40000, u'\n') + "</pre>",
    };
    for (const QString& page : pages) {
        ASSERT_LE(page.size(), kAtOnceChars);
        viewer->loadFromString(page);
        EXPECT_TRUE(viewer->isLoading());
        EXPECT_TRUE(shownText().isEmpty()) << "built within the load call";
        ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 60000));
        EXPECT_TRUE(shownText().contains(QStringLiteral("сл сл")));
        viewer->clearDocument();
    }
}

// Quick successive loads: whatever arrives late from an earlier load, the document shown is the
// one asked for last.
struct LoadSequence {
    const char* name;
    std::vector<bool> longOnes; // one load per entry: a long document, or a short one
};

// Cases show by name in test listings, not as bytes.
void PrintTo(const LoadSequence& s, std::ostream* os) {
    *os << s.name;
}

class SuccessiveLoads : public HtmlLoadingTest, public testing::WithParamInterface<LoadSequence> {};

TEST_P(SuccessiveLoads, ShowTheDocumentAskedForLast) {
    const std::vector<bool>& loads = GetParam().longOnes;
    QString last;
    for (size_t i = 0; i < loads.size(); ++i) {
        last = QStringLiteral("Н%1").arg(i);
        viewer->loadFromString(loads[i] ? longDocument(last) : shortDocument(last));
        // Let the earlier load's parts arrive in between, now and then.
        if (i % 2 == 1)
            QTest::qWait(50);
    }
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    ASSERT_TRUE(buildsEnd());
    QTest::qWait(50); // whatever was still on its way
    const QString shown = shownText();
    for (size_t i = 0; i + 1 < loads.size(); ++i)
        EXPECT_FALSE(shown.contains(QStringLiteral("Н%1 ").arg(i)) ||
                     shown.contains(QStringLiteral("Н%1\n").arg(i)))
            << "load " << i << " shows";
    EXPECT_TRUE(
        shown.contains(loads.back() ? QStringLiteral("Конец ") + last : QStringLiteral("документ ") + last));
    EXPECT_EQ(viewer->documentSource(), loads.back() ? longDocument(last) : shortDocument(last));
    EXPECT_FALSE(viewer->isLoading());
    EXPECT_FALSE(waitCursor());
}

INSTANTIATE_TEST_SUITE_P(HtmlLoading, SuccessiveLoads,
                         testing::Values(LoadSequence{"LongThenLong", {true, true}},
                                         LoadSequence{"LongThenShort", {true, false}},
                                         LoadSequence{"ShortThenLong", {false, true}},
                                         LoadSequence{"ManyLongThenShort", {true, true, true, true, false}},
                                         LoadSequence{"LongShortLong", {true, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever ends a load ends it at once: no wait cursor, nothing of it shown later, and its
// thread drops it.
struct LoadEnding {
    const char* name;
    std::function<void(HtmlLoadingTest&, HtmlViewer*&, std::unique_ptr<QWidget>&)> end;
};

void PrintTo(const LoadEnding& e, std::ostream* os) {
    *os << e.name;
}

class EndedLoads : public HtmlLoadingTest, public testing::WithParamInterface<LoadEnding> {};

TEST_P(EndedLoads, StopAtOnce) {
    viewer->loadFromString(longDocument(QStringLiteral("Прерван")));
    GetParam().end(*this, viewer, window);
    if (viewer) {
        EXPECT_FALSE(viewer->isLoading());
        EXPECT_FALSE(waitCursor());
    }
    ASSERT_TRUE(buildsEnd());
    QTest::qWait(50);
    if (viewer) {
        EXPECT_FALSE(shownText().contains(QStringLiteral("Прерван")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    HtmlLoading, EndedLoads,
    testing::Values(LoadEnding{"ClosedWindow", [](auto&, auto*&, auto& window) { window->close(); }},
                    LoadEnding{"DestroyedViewer",
                               [](auto&, auto*& viewer, auto& window) {
                                   window.reset();
                                   viewer = nullptr;
                               }},
                    LoadEnding{"ClearedDocument",
                               [](auto&, auto*& viewer, auto&) { viewer->clearDocument(); }},
                    LoadEnding{"StoppedLoad", [](auto&, auto*& viewer, auto&) { viewer->stopLoading(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HtmlLoadingTest, SearchCopyAndPrintOfALoadedLongDocumentGiveTheWholeText) {
    const QString html = longDocument(QStringLiteral("Весь"));
    viewer->loadFromString(html);
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    // The long paragraph and the long table were cut into parts for the layout; the text stays whole.
    QStringList acrossCuts; // the words on either side of each cut of the paragraph
    for (QTextBlock b = viewer->document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().hasProperty(platform::html::kContinuesBlockProperty))
            acrossCuts << b.previous().text().trimmed().section(u' ', -1) + u' ' +
                              b.text().section(u' ', 0, 0);
    EXPECT_GE(acrossCuts.size(), 4);
    EXPECT_GT(viewer->document()->rootFrame()->childFrames().size(), 1);

    viewer->selectAllText();
    EXPECT_EQ(viewer->selectedPlainText(), plainTextOf(html));

    const struct {
        QString text;
        bool wrapAround;
    } searches[] = {
        {QStringLiteral("Конец Весь"), false},
        {QStringLiteral("КОНЕЦ весь"), false},
        {QStringLiteral("строка 1199"), false},
        {acrossCuts.value(0), false},
        {acrossCuts.value(1).toUpper(), false},
        {acrossCuts.value(2), true},
        {acrossCuts.value(0) + QStringLiteral(" слово"), false},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.text.toStdString());
        QTextCursor start(viewer->document());
        if (s.wrapAround)
            start.movePosition(QTextCursor::End);
        viewer->setTextCursor(start);
        ASSERT_TRUE(viewer->findText(s.text, false, s.wrapAround));
        EXPECT_EQ(viewer->selectedPlainText().toLower(), s.text.toLower());
        // Found once: the next search wraps to it, or finds no other.
        EXPECT_FALSE(viewer->findText(s.text));
        EXPECT_TRUE(viewer->findText(s.text, false, true));
        EXPECT_EQ(viewer->selectedPlainText().toLower(), s.text.toLower());
    }
    for (const QString& phrase : acrossCuts) {
        viewer->setTextCursor(QTextCursor(viewer->document()));
        EXPECT_TRUE(viewer->findText(phrase)) << phrase.toStdString();
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("весь.pdf"));
    QString error;
    ASSERT_TRUE(viewer->printToPdf(pdf, &error)) << error.toStdString();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString& text :
         {QStringLiteral("Абзац 0 документа"), QStringLiteral("строка 0"), QStringLiteral("строка 1199"),
          QStringLiteral("слово7999"), QStringLiteral("Конец Весь")})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
}

TEST_F(HtmlLoadingTest, SearchAndPrintOnADocumentStillLoadingWaitForTheWhole) {
    viewer->loadFromString(longDocument(QStringLiteral("Ждёт")));
    ASSERT_TRUE(viewer->isLoading());
    EXPECT_TRUE(viewer->findText(QStringLiteral("Конец Ждёт")));
    EXPECT_FALSE(viewer->isLoading());
    EXPECT_EQ(viewer->selectedPlainText(), QStringLiteral("Конец Ждёт"));
}

TEST_F(HtmlLoadingTest, AnAnchorAskedForWhileLoadingIsReachedWhenTheLayoutGetsThere) {
    viewer->loadFromString(longDocument(QStringLiteral("Якорь")));
    EXPECT_TRUE(viewer->positionToAnchor(QStringLiteral("#конец")));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    ASSERT_TRUE(KordoTest::HoldsWithin([&] { return viewer->verticalScrollBar()->value() > 0; }, 5000));
    const QTextCursor found = viewer->document()->find(QStringLiteral("Конец Якорь"));
    ASSERT_FALSE(found.isNull());
    EXPECT_TRUE(viewer->viewport()->rect().contains(viewer->cursorRect(found).center()));
}

// One layout: a document longer than the window is laid out at the width it keeps, with the
// scroll bar; a short one ends as before, without it.
TEST_F(HtmlLoadingTest, TheScrollBarIsDecidedBeforeTheLayout) {
    viewer->loadFromString(longDocument(QStringLiteral("Ширина"), 100).left(kAtOnceChars - 10));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    EXPECT_TRUE(viewer->verticalScrollBar()->isVisible());
    const qreal laidOutWidth = viewer->document()->pageSize().width();
    QTest::qWait(50);
    EXPECT_EQ(viewer->document()->pageSize().width(), laidOutWidth);
    EXPECT_EQ(laidOutWidth, viewer->viewport()->width());

    viewer->loadFromString(shortDocument(QStringLiteral("Узкий")));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    QTest::qWait(50);
    EXPECT_FALSE(viewer->verticalScrollBar()->isVisible());
    EXPECT_EQ(viewer->document()->pageSize().width(), viewer->viewport()->width());
}

} // namespace
