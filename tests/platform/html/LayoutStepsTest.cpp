// Long documents are laid out once, at the viewer's width, in short steps, and freed off the
// window's thread.

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LaidOut.h"
#include "platform/html/LayoutCost.h"
#include "platform/html/LayoutPacer.h"
#include "platform/html/LineBreaks.h"
#include "platform/html/LongBlocks.h"
#include "platform/html/ViewerDocument.h"
#include "tests/common/ProcessorTimeWait.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

#include <gtest/gtest.h>

using namespace platform::html;

namespace {

// Paragraphs, tables and one paragraph long enough to be cut into parts.
QString longPage() {
    QString html;
    for (int t = 0; t < 12; ++t) {
        html += QStringLiteral("<p>Таблица %1</p><table border=1>").arg(t);
        for (int r = 0; r < 300; ++r)
            html += QStringLiteral("<tr><td>%1</td><td>строка %1 таблицы</td></tr>").arg(r);
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<p>") + QStringLiteral("слово ").repeated(40000) + QStringLiteral("</p>");
    return html;
}

bool laidOut(const QTextBlock& block) {
    return block.layout() && block.layout()->lineCount() > 0;
}

// Records the thread an object is destroyed on.
struct FreedOn {
    explicit FreedOn(QObject* object) {
        QObject::connect(object, &QObject::destroyed, [this] { thread = QThread::currentThread(); });
    }
    testing::AssertionResult wait() {
        return KordoTest::HoldsWithin([this] { return thread.load() != nullptr; }, 10000);
    }
    std::atomic<QThread*> thread{nullptr};
};

// The text the viewer builds its document of for html.
QString builtFrom(const QString& html) {
    QString text;
    const std::atomic_bool never{false};
    BuildDocument({.text = html}, never, &text);
    return text;
}

} // namespace

TEST(LayoutSteps, ABuiltDocumentIsLaidOutOnlyOnceItHasItsWidth) {
    DocumentRequest request{.text = longPage()};
    const std::atomic_bool never{false};
    std::unique_ptr<ViewerDocument> document = BuildDocument(request, never);
    // The layout is made with the document, off the window's thread, and lays nothing out before
    // the viewer sets the width: no paragraph is laid out unwrapped first.
    ASSERT_NE(document->findChild<QAbstractTextDocumentLayout*>(), nullptr);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        ASSERT_FALSE(laidOut(block)) << block.blockNumber();
    document->setTextWidth(500);
    EXPECT_TRUE(laidOut(document->firstBlock()));
}

TEST(LayoutSteps, ALayoutInStepsEndsAsALayoutInOneGo) {
    const QString html = builtFrom(longPage());
    QTextDocument paced;
    paced.setHtml(html);
    SplitLongBlocks(paced);
    LayoutPacer::install(paced.documentLayout());
    paced.setTextWidth(500);
    ASSERT_FALSE(laidOut(paced.lastBlock()));
    // Partway down the layout the width changes, as when the window is resized: the layout starts
    // again from the top.
    ASSERT_TRUE(KordoTest::HoldsWithin(
        [&] { return laidOut(paced.findBlockByNumber(paced.blockCount() / 4)); }, 30000));
    paced.setTextWidth(600);
    ASSERT_TRUE(KordoTest::HoldsWithin([&] { return laidOut(paced.lastBlock()); }, 30000));

    QTextDocument direct;
    direct.setHtml(html);
    SplitLongBlocks(direct);
    direct.setTextWidth(600);
    EXPECT_EQ(paced.documentLayout()->documentSize(), direct.documentLayout()->documentSize());
    EXPECT_EQ(paced.lastBlock().layout()->position(), direct.lastBlock().layout()->position());
}

// The layout goes in the pacer's steps, not in the layout's own (which grow to a step of
// seconds): on its own and in a viewer.
TEST(LayoutSteps, TheLayoutOfALongDocumentGoesInThePacersSteps) {
    QTextDocument paced;
    paced.setHtml(builtFrom(longPage()));
    SplitLongBlocks(paced);
    LayoutPacer::install(paced.documentLayout());
    paced.setTextWidth(500);
    ASSERT_TRUE(KordoTest::HoldsWithin([&] { return laidOut(paced.lastBlock()); }, 30000));
    EXPECT_GE(LayoutPacer::stepsTaken(paced.documentLayout()), 3);

    HtmlViewer viewer;
    viewer.resize(600, 400);
    viewer.show();
    viewer.loadFromString(longPage());
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 30000));
    EXPECT_GE(LayoutPacer::stepsTaken(viewer.document()->documentLayout()), 3);
}

// Before tables that cost the layout much for their characters (tables within tables, each taller
// than the layout's check points stand apart), Qt's layout is taken in stretches of about
// kLeastStretchChars from the first step on, and again after a change of width: its own first step
// has doubled its step by then. Steps of a stretch each, to see every stretch.
TEST(LayoutSteps, DenseTablesAreLaidOutInShortStretchesFromTheFirstStep) {
    const QString table = "<table><tr><td><table><tr><td><table><tr><td>" + QString("ж<br>").repeated(150) +
                          "</table></table></table>";
    QTextDocument paced;
    paced.setHtml(table.repeated(40));
    const int tableChars = paced.characterCount() / 40;
    std::vector<int> reached;
    auto driver =
        std::make_shared<LayoutSteps>([&] { reached.push_back(LaidOutTo(paced.documentLayout())); });
    LayoutPacer::install(paced.documentLayout(), 1)->setDriver(driver);
    for (const int width : {500, 400}) {
        SCOPED_TRACE(width);
        paced.setTextWidth(width);
        reached = {LaidOutTo(paced.documentLayout())}; // what the layout took itself
        ASSERT_TRUE(KordoTest::HoldsWithin([&] { return laidOut(paced.lastBlock()); }, 60000));
        ASSERT_GE(reached.size(), 10u);
        for (size_t i = 1; i < reached.size(); ++i)
            EXPECT_LE(reached[i] - reached[i - 1], kLeastStretchChars + 2 * tableChars) << i;
    }
}

// What drives a paced layout is told of every step, and of the end of the layout, with nothing
// polling.
TEST(LayoutSteps, TheDriverIsToldOfEachStepAndOfTheEnd) {
    QTextDocument paced;
    paced.setHtml(builtFrom(longPage()));
    SplitLongBlocks(paced);
    int after = 0, afterAtEnd = 0;
    auto driver = std::make_shared<LayoutSteps>([&] {
        ++after;
        afterAtEnd += laidOut(paced.lastBlock());
    });
    LayoutPacer::install(paced.documentLayout())->setDriver(driver);
    paced.setTextWidth(500);
    ASSERT_TRUE(KordoTest::HoldsWithin([&] { return afterAtEnd > 0; }, 30000));
    EXPECT_GE(after, 3);
    EXPECT_GE(after, LayoutPacer::stepsTaken(paced.documentLayout()));

    // A driver gone leaves the steps to the pacer alone.
    driver.reset();
    paced.setTextWidth(400);
    EXPECT_TRUE(KordoTest::HoldsWithin([&] { return laidOut(paced.lastBlock()); }, 30000));
}

// A pacer held (its document about to be replaced) takes no steps, nor lets the layout take its
// own; let go, it lays the document out to its end.
TEST(LayoutSteps, AHeldPacerLaysNothingOutUntilLetGo) {
    QTextDocument paced;
    paced.setHtml(builtFrom(longPage()));
    SplitLongBlocks(paced);
    LayoutPacer* const pacer = LayoutPacer::install(paced.documentLayout());
    paced.setTextWidth(500);
    pacer->hold(true);
    const int laidOutFirst = LaidOutTo(paced.documentLayout());
    QTest::qWait(300);
    EXPECT_EQ(LayoutPacer::stepsTaken(paced.documentLayout()), 0);
    EXPECT_EQ(LaidOutTo(paced.documentLayout()), laidOutFirst);
    pacer->hold(false);
    EXPECT_TRUE(KordoTest::HoldsWithin([&] { return laidOut(paced.lastBlock()); }, 30000));
}

// The window's events are handled between every two steps, also when other timers are due with
// the next step (a timer ticking every millisecond, and two with no interval, here).
TEST(LayoutSteps, TheWindowsEventsComeBetweenEveryTwoSteps) {
    QTextDocument paced;
    paced.setHtml(builtFrom(longPage()));
    SplitLongBlocks(paced);
    const QAbstractTextDocumentLayout* layout = paced.documentLayout();
    int stepsAtTick = 0, mostStepsBetweenTicks = 0;
    auto driver = std::make_shared<LayoutSteps>([&] {
        mostStepsBetweenTicks =
            std::max(mostStepsBetweenTicks, LayoutPacer::stepsTaken(layout) - stepsAtTick);
    });
    LayoutPacer::install(paced.documentLayout())->setDriver(driver);
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { stepsAtTick = LayoutPacer::stepsTaken(paced.documentLayout()); });
    ticks.start();
    QTimer other, another;
    other.start(0);
    another.start(0);
    paced.setTextWidth(500);
    ASSERT_TRUE(KordoTest::HoldsWithin([&] { return laidOut(paced.lastBlock()); }, 30000));
    EXPECT_GE(LayoutPacer::stepsTaken(paced.documentLayout()), 3);
    EXPECT_EQ(mostStepsBetweenTicks, 1);
}

// Copying all of a document still laid out in steps takes its text as the selection of the
// whole gives it, cut paragraphs and tables joined, without laying the document out.
TEST(LayoutSteps, TheWholeTextIsReadWithoutLayingTheDocumentOut) {
    QString rows = QStringLiteral("<table border=1>");
    for (int r = 0; r < 3000; ++r)
        rows += QStringLiteral("<tr><td>%1 <td>строка&nbsp;%1 </tr>").arg(r);
    rows += QStringLiteral("</table>");
    const struct {
        const char* name;
        QString html;
    } pages[] = {
        {"paragraphs, tables and a cut paragraph", longPage()},
        {"a long table first", rows + QStringLiteral("<p>Конец</p>")},
        {"lists, nested tables and line breaks",
         QStringLiteral("<ul><li>один<li>два</ul><table><tr><td>а<table><tr><td>б<td>в</table><td>г</table>"
                        "<pre>строка\nещё</pre><p>перенос<br>строки</p>")
                 .repeated(2000) +
             rows},
        {"one row of many cells", QStringLiteral("<table><tr>") +
                                      QStringLiteral("<td>ячейка ").repeated(20000) +
                                      QStringLiteral("</tr></table>")},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const std::atomic_bool never{false};
        std::unique_ptr<ViewerDocument> document = BuildDocument({.text = page.html}, never);
        document->documentLayout();
        document->setTextWidth(500);
        ASSERT_FALSE(laidOut(document->lastBlock()));
        QTextDocument reference;
        reference.setHtml(page.html);
        QTextCursor all(&reference);
        all.select(QTextCursor::Document);
        const QString joined =
            JoinedPlainText(*document, document->findings, 0, document->characterCount() - 1);
        const QString selected = all.selection().toPlainText();
        const auto differ = std::mismatch(joined.begin(), joined.end(), selected.begin(), selected.end());
        EXPECT_TRUE(joined == selected) << "differs from character " << differ.first - joined.begin() << ": "
                                        << joined.mid(differ.first - joined.begin(), 40).toStdString();
        EXPECT_FALSE(laidOut(document->lastBlock()));
    }
}

// Besides long paragraphs, those the layout lays out slowly for their length are cut: one of many
// short lines, one whose lines never wrap, one of long words; and a list's item as well. No part
// costs the layout more than a part may. The parts show as the whole
// did (the item's parts where its text stood, without bullets) and read as the whole did.
TEST(LayoutSteps, ParagraphsOfManyLinesOrUnwrappedLinesAreCutIntoParts) {
    const QString item = QStringLiteral("начало") + QStringLiteral("<br>строка").repeated(3000);
    const QString longWords = QString(999, u'ж') + u' ';
    const QString brokenWord = QString(999, u'ж') + QChar(kShownWordBreak);
    const struct {
        const char* name;
        QString html;
        qsizetype mostPartChars, mostPartLines;
        bool cutAtLineBreaks; // or where a line breaks; else between words, where a line of the whole
                              // may become lines of the parts
    } pages[] = {
        {"a short paragraph of many lines", "<p>" + item + "</p>", 32 * 1024, 400, true},
        {"a list's item of many lines", "<ol><li>первый<li>" + item + "<li>третий</ol>", 32 * 1024, 400,
         true},
        {"an unwrapped line", "<pre>" + QStringLiteral("слово ").repeated(3000) + "</pre>", 2048, 0, false},
        // An image costs a line as much as kImageCost characters.
        {"an unwrapped line of images",
         "<pre>" + QStringLiteral("<img src=\"x.png\" width=1 height=1> слово").repeated(2000) + "</pre>",
         1024, 0, false},
        {"unwrapped lines in an item", "<ul><li style=\"white-space:nowrap\">" + item.repeated(3) + "</ul>",
         2048, 400, true},
        // A few letters a line.
        {"letters spaced 300 pixels apart",
         "<p style=\"letter-spacing:300px\">" + QStringLiteral("слово ").repeated(1000) + "</p>", 2048, 0,
         false},
        // All letters on one line.
        {"letters spaced 20 pixels closer",
         "<p style=\"letter-spacing:-20px\">" + QStringLiteral("слово ").repeated(1000) + "</p>", 2048, 0,
         false},
        // Each letter of a long word goes over the word again: these cost more than their length says.
        {"a long paragraph of long words", "<p>" + longWords.repeated(40) + "</p>", 16 * 1024, 0, false},
        {"a short paragraph of long words", "<p>" + longWords.repeated(20) + "</p>", 16 * 1024, 0, false},
        // Cut where the viewer broke it, and each run is wider than a line: lines as in the whole.
        {"a long word the viewer broke", "<p>" + brokenWord.repeated(40) + "</p>", 16 * 1024, 0, true},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        QTextDocument whole, cut;
        whole.setHtml(page.html);
        cut.setHtml(page.html);
        const BlockSplit split = SplitLongBlocks(cut);
        ASSERT_EQ(split.blocksCut, 1); // the page's one long paragraph
        whole.setTextWidth(500);
        cut.setTextWidth(500);
        int items = 0;
        for (QTextBlock block = cut.begin(); block.isValid(); block = block.next()) {
            EXPECT_LE(block.length(), page.mostPartChars + 1);
            EXPECT_LE(block.text().count(QChar::LineSeparator), page.mostPartLines);
            LayoutCost cost;
            qint64 partCost = 0;
            for (const QChar c : block.text())
                partCost += cost.addBuiltCharacter(c);
            EXPECT_LE(partCost, kMaxPartCost);
            items += block.textList() != nullptr;
            // Every line starts where the item's text does.
            const QTextLayout* lines = block.layout();
            for (int i = 0; i < lines->lineCount(); ++i)
                ASSERT_EQ(lines->position().x() + lines->lineAt(i).x(),
                          whole.lastBlock().layout()->position().x());
        }
        EXPECT_EQ(items, whole.begin().textList() ? whole.begin().textList()->count() : 0);
        if (page.cutAtLineBreaks) {
            EXPECT_EQ(cut.documentLayout()->documentSize(), whole.documentLayout()->documentSize());
        }
        EXPECT_EQ(JoinedPlainText(cut, {.blocksCut = split.blocksCut}, 0, cut.characterCount() - 1),
                  whole.toPlainText());
    }
}

// An image costs the layout the same wherever it is counted: read in a page's text (where tables
// are cut), in a built document (a table's cost) and in a line that never wraps (its parts).
TEST(LayoutSteps, AnImageCostsTheSameInEveryReading) {
    const QString image = QStringLiteral("<img src=\"x.png\" width=1 height=1>");
    const qint64 price = LayoutCost().addStartTag(u"img");
    const auto cellCost = [](const QString& cell) {
        QTextDocument document;
        document.setHtml("<table><tr><td>" + cell + "</td></tr></table>");
        return TopLevelTableCost(*qobject_cast<QTextTable*>(document.rootFrame()->childFrames().front()));
    };
    EXPECT_EQ(cellCost("a" + image.repeated(100)) - cellCost("a"), 100 * price);
    QTextDocument line;
    line.setHtml("<pre>" + image.repeated(1000) + "</pre>");
    SplitLongBlocks(line);
    ASSERT_GT(line.blockCount(), 1);
    for (QTextBlock block = line.begin(); block.next().isValid(); block = block.next())
        EXPECT_EQ(block.length() - 1, (kMaxUnwrappedCost + price - 1) / price);
}

TEST(LayoutSteps, DocumentsAreFreedOffTheWindowsThread) {
    auto* document = new QTextDocument;
    document->setHtml(longPage());
    document->setTextWidth(500);
    document->documentLayout()->documentSize();
    FreedOn freed(document);
    DisposeLater(document);
    ASSERT_TRUE(freed.wait());
    EXPECT_NE(freed.thread.load(), QThread::currentThread());

    // The document a viewer shows goes the same way when another takes its place, and when the
    // viewer goes.
    auto viewer = std::make_unique<HtmlViewer>();
    viewer->resize(600, 400);
    viewer->show();
    viewer->loadFromString(longPage());
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    FreedOn replaced(viewer->document());
    viewer->loadFromString(QStringLiteral("<p>Короткий</p>"));
    ASSERT_TRUE(replaced.wait());
    EXPECT_NE(replaced.thread.load(), QThread::currentThread());

    viewer->loadFromString(longPage());
    ASSERT_TRUE(KordoTest::LoadEndsWithin(*viewer, 30000));
    FreedOn closed(viewer->document());
    viewer.reset();
    ASSERT_TRUE(closed.wait());
    EXPECT_NE(closed.thread.load(), QThread::currentThread());
}
