// What the reader does while a long page loads: the place moved to is the place shown after the
// whole document takes the first part's place and after its layout ends, and nothing the reader
// does lays the whole document out in one step.

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LaidOut.h"
#include "platform/html/LayoutPacer.h"
#include "platform/html/MarkupGuard.h"
#include "tests/platform/html/ShownViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/QStringPrinter.h"

using platform::html::BuildsRunning;
using platform::html::HtmlViewer;
using platform::html::LaidOutTo;

namespace {

// Long paragraphs of numbered words, then the marker.
QString paragraphsPage(const QString& marker) {
    QString html;
    for (int i = 0; i < 3000; ++i)
        html +=
            QStringLiteral("<p>Абзац %1: слова абзаца, которые читатель листает, пока страница грузится.</p>")
                .arg(i);
    return html + QStringLiteral("<p>%1</p>").arg(marker);
}

QString tablePage(const QString& marker) {
    QString html = QStringLiteral("<table border=1>");
    for (int i = 0; i < 3000; ++i)
        html += QStringLiteral("<tr><td>%1<td>8703231981<td>Автомобиль легковой, модель %1</tr>").arg(i);
    return html + QStringLiteral("</table><p>%1</p>").arg(marker);
}

QString wideRowPage(const QString& marker) {
    return QStringLiteral("<table border=1><tr>") + QStringLiteral("<td>ячейка").repeated(20000) +
           QStringLiteral("</tr></table><p>%1</p>").arg(marker);
}

struct Shape {
    const char* name;
    QString (*make)(const QString& marker);
};

const Shape Shapes[] = {
    {"Paragraphs", paragraphsPage},
    {"TableRows", tablePage},
    {"WideRow", wideRowPage},
};

bool laidOut(const QTextBlock& block) {
    return block.layout() && block.layout()->lineCount() > 0;
}

// Ends with no build left running, so that the next test's loads start alone.
class ShownViewer : public KordoTest::ShownViewerTest {
protected:
    ShownViewer() : ShownViewerTest(QSize(600, 400)) {}
    void TearDown() override {
        viewer.clearDocument();
        EXPECT_TRUE(KordoTest::HoldsWithin([] { return BuildsRunning() == 0; }, 30000));
    }
};

class LoadInteractions : public ShownViewer, public testing::WithParamInterface<Shape> {
protected:
    // Loads the page and runs act at the first screen (the first part shown), and afterHandOver
    // (when given) as soon as the whole document has taken its place. From the hand-over on, the
    // events between two looks (a step of the layout, a paint, what the reader did) never lay
    // out half of the document at once.
    void loadAndAct(const QString& html, const std::function<void()>& act,
                    const std::function<void()>& afterHandOver = {}) {
        QTextDocument* part = nullptr; // the first part's document, once shown
        bool handedOver = false;
        int laidOutBefore = 0, mostAtOnce = 0, characters = 0;
        QObject connectionScope; // ends the connection however the test ends
        QObject::connect(&viewer, &HtmlViewer::firstScreenShown, &connectionScope, [&] {
            part = viewer.document();
            act();
        });
        // Looked at as soon as the events after the hand-over run, and after each event then.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (!part || viewer.document() == part)
                return;
            const int laidOut = LaidOutTo(viewer.document()->documentLayout());
            if (!std::exchange(handedOver, true)) {
                characters = viewer.document()->characterCount();
                if (afterHandOver)
                    afterHandOver();
            }
            mostAtOnce = std::max(mostAtOnce, laidOut - laidOutBefore);
            laidOutBefore = laidOut;
        });
        look.start(0);
        viewer.loadFromString(html);
        ASSERT_TRUE(KordoTest::HoldsWithin([&] { return handedOver; }, 30000));
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        QTest::qWait(50);
        EXPECT_LT(mostAtOnce, characters / 2) << "laid out at once, of " << characters << " characters";
    }
};

TEST_P(LoadInteractions, SelectAllDuringTheLoadSelectsTheWholeDocument) {
    const QString html = GetParam().make(QStringLiteral("Конец"));
    loadAndAct(html, [&] { viewer.selectAllText(); });
    EXPECT_TRUE(viewer.selectedPlainText().endsWith(QStringLiteral("Конец")));
    EXPECT_EQ(viewer.textCursor().selectionStart(), 0);
    EXPECT_EQ(viewer.textCursor().selectionEnd(), viewer.document()->characterCount() - 1);
}

// Select all at the first screen, then copy (Ctrl+C) while the whole document is laid out: the
// whole text, as copying it once loaded gives it.
TEST_P(LoadInteractions, CopyDuringTheLoadGivesTheWholeText) {
    const QString html = GetParam().make(QStringLiteral("Конец"));
    QClipboard* const clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QString copied;
    loadAndAct(
        html, [&] { viewer.selectAllText(); },
        [&] {
            QTest::keyClick(&viewer, Qt::Key_C, Qt::ControlModifier);
            copied = clipboard->text();
        });
    EXPECT_TRUE(copied.endsWith(QStringLiteral("Конец")));
    clipboard->clear();
    QTest::keyClick(&viewer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied, clipboard->text());
    // A click ends the selection.
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(viewer.textCursor().hasSelection());
    EXPECT_TRUE(viewer.selectedPlainText().isEmpty());
}

// Opens the viewer's context menu and chooses the action of that name in it.
void chooseFromContextMenu(HtmlViewer& viewer, const QString& name) {
    bool chosen = false;
    QTimer::singleShot(0, &viewer, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QList<QAction*> actions = menu->actions();
        const auto action = std::find_if(actions.begin(), actions.end(),
                                         [&](const QAction* a) { return a->objectName() == name; });
        menu->close();
        if (action != actions.end() && (*action)->isEnabled()) {
            (*action)->trigger();
            chosen = true;
        }
    });
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, viewer.viewport()->mapToGlobal(at));
    QApplication::sendEvent(viewer.viewport(), &event);
    EXPECT_TRUE(chosen) << name.toStdString();
}

// Select all and copy before the whole document is built: right after the page is asked for
// (nothing of it shown yet), by Ctrl+A, Ctrl+C and by the context menu, and at its first screen
// (its first part shown). The copy is the whole text, as copying it once loaded gives it, never
// the part built so far.
TEST_P(LoadInteractions, CopyBeforeTheWholeDocumentIsBuiltGivesTheWholeText) {
    const QString html = GetParam().make(QStringLiteral("Конец"));
    QClipboard* const clipboard = QGuiApplication::clipboard();
    viewer.loadFromString(html);
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    QTest::keyClick(&viewer, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&viewer, Qt::Key_C, Qt::ControlModifier);
    const QString whole = clipboard->text();
    ASSERT_TRUE(whole.endsWith(QStringLiteral("Конец")));

    QString copied;
    const auto selectAllAndCopy = [&] {
        QTest::keyClick(&viewer, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&viewer, Qt::Key_C, Qt::ControlModifier);
        copied = clipboard->text();
    };
    {
        SCOPED_TRACE("right after the page is asked for");
        clipboard->clear();
        viewer.loadFromString(html);
        ASSERT_TRUE(viewer.isLoading());
        selectAllAndCopy();
        EXPECT_EQ(copied, whole);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    }
    {
        SCOPED_TRACE("by the context menu, right after the page is asked for");
        clipboard->clear();
        viewer.loadFromString(html);
        ASSERT_TRUE(viewer.isLoading());
        chooseFromContextMenu(viewer, QStringLiteral("select-all"));
        chooseFromContextMenu(viewer, QStringLiteral("edit-copy"));
        EXPECT_EQ(clipboard->text(), whole);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    }
    {
        SCOPED_TRACE("at the first screen");
        clipboard->clear();
        copied.clear();
        bool partShown = false;
        QObject connectionScope; // ends the connection however the test ends
        QObject::connect(&viewer, &HtmlViewer::firstScreenShown, &connectionScope, [&] {
            // As the reader's keys come: from the event loop, after the first part is shown.
            partShown = viewer.document()->characterCount() < whole.size();
            QTimer::singleShot(0, &connectionScope, selectAllAndCopy);
        });
        viewer.loadFromString(html);
        ASSERT_TRUE(KordoTest::HoldsWithin([&] { return !copied.isEmpty(); }, 60000));
        EXPECT_TRUE(partShown);
        EXPECT_EQ(copied, whole);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        EXPECT_EQ(viewer.selectedPlainText(), whole);
    }
}

// A search started at the first screen waits for the whole document, which is laid out in steps.
TEST_P(LoadInteractions, FindDuringTheLoadFindsInTheWholeDocument) {
    const QString html = GetParam().make(QStringLiteral("Конец"));
    bool found = false;
    loadAndAct(html, [&] { found = viewer.findText(QStringLiteral("Конец")); });
    EXPECT_TRUE(found);
    EXPECT_EQ(viewer.selectedPlainText(), QStringLiteral("Конец"));
}

TEST_P(LoadInteractions, TheEndAskedForDuringTheLoadIsReachedInSteps) {
    const QString html = GetParam().make(QStringLiteral("Конец"));
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Ctrl+End", Qt::Key_End, Qt::ControlModifier}, {"End", Qt::Key_End, Qt::NoModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        loadAndAct(html, [&] {
            QTest::keyClick(&viewer, k.key, k.modifiers);
            EXPECT_FALSE(laidOut(viewer.document()->lastBlock()));
        });
        QScrollBar* const bar = viewer.verticalScrollBar();
        EXPECT_GT(bar->value(), 0);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_TRUE(viewer.cursorForPosition(QPoint(5, viewer.viewport()->height() - 5))
                        .block()
                        .text()
                        .endsWith(QStringLiteral("Конец")));
    }
}

// Home and Ctrl+Home during the load go to the top, also after the end was asked for and before
// the layout reached it: at the first screen, and once the whole document took its place.
TEST_P(LoadInteractions, TheTopAskedForDuringTheLoadWinsOverTheEndAskedForBefore) {
    const QString html = GetParam().make(QStringLiteral("Конец"));
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Ctrl+Home", Qt::ControlModifier}, {"Home", Qt::NoModifier}};
    for (const auto& k : keys)
        for (const bool atFirstScreen : {true, false}) {
            SCOPED_TRACE(k.name);
            SCOPED_TRACE(atFirstScreen ? "at the first screen" : "after the hand-over");
            const auto endThenTop = [&] {
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(&viewer, Qt::Key_PageDown);
                QTest::keyClick(&viewer, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(&viewer, Qt::Key_Home, k.modifiers);
                EXPECT_TRUE(viewer.isLoading());
            };
            if (atFirstScreen)
                loadAndAct(html, endThenTop);
            else
                loadAndAct(
                    html, [] {}, endThenTop);
            EXPECT_EQ(viewer.verticalScrollBar()->value(), 0);
            EXPECT_EQ(viewer.textCursor().position(), 0);
        }
}

TEST_P(LoadInteractions, ClearingOrHidingDuringTheLoadEndsItAtOnce) {
    const QString html = GetParam().make(QStringLiteral("Конец"));
    const struct {
        const char* name;
        std::function<void(HtmlViewer&)> act;
    } ends[] = {
        {"clear", [](HtmlViewer& v) { v.clearDocument(); }},
        {"hide", [](HtmlViewer& v) { v.hide(); }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        bool ended = false, acted = false;
        QObject connectionScope; // ends the connection however the test ends
        QObject::connect(&viewer, &HtmlViewer::firstScreenShown, &connectionScope, [&] {
            if (std::exchange(acted, true))
                return; // the cleared viewer's own first screen
            e.act(viewer);
            ended = !viewer.isLoading();
        });
        viewer.loadFromString(html);
        ASSERT_TRUE(KordoTest::HoldsWithin([&] { return ended; }, 30000));
        ASSERT_TRUE(KordoTest::HoldsWithin([] { return BuildsRunning() == 0; }, 30000));
        QTest::qWait(50);
        EXPECT_FALSE(viewer.isLoading());
        EXPECT_FALSE(viewer.document()->toPlainText().contains(QStringLiteral("Конец")));
    }
}

// The ways a reader moves down the first part: the place reached is kept through the hand-over
// and the layout, never shown at the top in between.
struct Move {
    const char* name;
    std::function<void(HtmlViewer&)> act;
    std::function<void(HtmlViewer&)> afterLoad; // ends the move, when it lasts
};

void PrintTo(const Move& m, std::ostream* os) {
    *os << m.name;
}

void wheelDown(HtmlViewer& viewer, int notches) {
    const QPointF at(50, 50);
    QWheelEvent wheel(at, viewer.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer.viewport(), &wheel);
}

const Move Moves[] = {
    {"ScrollBarDragged",
     [](HtmlViewer& v) {
         QScrollBar* bar = v.verticalScrollBar();
         bar->setSliderDown(true);
         bar->setSliderPosition(bar->maximum() * 2 / 3);
     },
     [](HtmlViewer& v) { v.verticalScrollBar()->setSliderDown(false); }},
    {"Wheel", [](HtmlViewer& v) { wheelDown(v, 5); }, nullptr},
    {"PageDown",
     [](HtmlViewer& v) {
         for (int i = 0; i < 3; ++i)
             QTest::keyClick(&v, Qt::Key_PageDown);
     },
     nullptr},
};

// Notes the place of each paint of the viewer from when armed is set.
class PaintedPlaces : public QObject {
public:
    PaintedPlaces(HtmlViewer& viewer, const bool& armed, std::vector<int>& places)
        : viewer_(viewer), armed_(armed), places_(places) {
        viewer_.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && armed_)
            places_.push_back(viewer_.verticalScrollBar()->value());
        return false;
    }

private:
    HtmlViewer& viewer_;
    const bool& armed_;
    std::vector<int>& places_;
};

class PlaceKept : public ShownViewer, public testing::WithParamInterface<Move> {};
using PlaceDuringTheLoad = ShownViewer;

TEST_P(PlaceKept, ThroughTheHandOverAndTheLayout) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        int place = -1;
        QString top;
        bool moved = false;
        std::vector<int> values; // every place painted from the move on
        PaintedPlaces painted(viewer, moved, values);
        QObject connectionScope; // ends the connection however the test ends
        QObject::connect(&viewer, &HtmlViewer::firstScreenShown, &connectionScope, [&] {
            GetParam().act(viewer);
            place = viewer.verticalScrollBar()->value();
            top = viewer.cursorForPosition(QPoint(5, 5)).block().text();
            moved = true;
        });
        viewer.loadFromString(shape.make(QStringLiteral("Конец")));
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        QTest::qWait(50);
        if (GetParam().afterLoad)
            GetParam().afterLoad(viewer);
        ASSERT_GT(place, 0) << "the move went nowhere";
        EXPECT_EQ(viewer.verticalScrollBar()->value(), place);
        EXPECT_EQ(viewer.cursorForPosition(QPoint(5, 5)).block().text(), top);
        for (int value : values)
            EXPECT_EQ(value, place) << "the view went elsewhere on the way";
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, PlaceKept, testing::ValuesIn(Moves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaceDuringTheLoad, AMoveAfterTheHandOverIsKeptOverAPlaceAskedFor) {
    // The owner asks for a place the layout has not reached; the reader moves first.
    viewer.loadFromString(paragraphsPage(QStringLiteral("Конец")));
    viewer.setVerticalPosition(1000000);
    ASSERT_TRUE(KordoTest::HoldsWithin([&] { return viewer.verticalScrollBar()->maximum() > 2000; }, 30000));
    wheelDown(viewer, 3);
    const int place = viewer.verticalScrollBar()->value();
    ASSERT_GT(place, 0);
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    QTest::qWait(50);
    EXPECT_EQ(viewer.verticalScrollBar()->value(), place);
}

TEST_F(PlaceDuringTheLoad, ASearchHitDuringTheLoadIsShown) {
    viewer.loadFromString(tablePage(QStringLiteral("Конец")));
    ASSERT_TRUE(viewer.isLoading());
    ASSERT_TRUE(viewer.findText(QStringLiteral("модель 2500")));
    const QRect hit = viewer.cursorRect();
    EXPECT_TRUE(viewer.viewport()->rect().contains(hit.center()));
    const int place = viewer.verticalScrollBar()->value();
    QTest::qWait(100);
    EXPECT_EQ(viewer.verticalScrollBar()->value(), place);
    EXPECT_EQ(viewer.selectedPlainText(), QStringLiteral("модель 2500"));
}

// A loaded page scrolled down and made wider or narrower is laid out at its new width from the top
// in steps, never down to the place shown in one go, and shows the same text at the top of the
// window once the layout gets there.
TEST_F(PlaceDuringTheLoad, ANewWidthKeepsTheTextAtTheTopWithoutLayingOutDownToItAtOnce) {
    for (const Shape& shape : Shapes) {
        viewer.resize(600, 400);
        viewer.loadFromString(shape.make(QStringLiteral("Конец")));
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        for (const int width : {1000, 300}) {
            SCOPED_TRACE(std::string(shape.name) + " made " + std::to_string(width) + " px wide");
            QScrollBar* const bar = viewer.verticalScrollBar();
            bar->setValue(bar->maximum() * 3 / 4);
            const QString top = viewer.cursorForPosition(QPoint(5, 5)).block().text();
            const int characters = viewer.document()->characterCount();
            viewer.resize(width, 400);
            EXPECT_LT(LaidOutTo(viewer.document()->documentLayout()), characters / 2)
                << "laid out at once, of " << characters << " characters";
            ASSERT_TRUE(KordoTest::HoldsWithin(
                [&] { return platform::html::LayoutPacer::laidOut(viewer.document()->documentLayout()); },
                60000));
            QTest::qWait(50);
            EXPECT_GT(bar->value(), 0);
            EXPECT_EQ(viewer.cursorForPosition(QPoint(5, 5)).block().text(), top);
        }
    }
}

// The table of ten thousand rows whose rows 1-310 a copy made 0.67 s after opening it put on the
// clipboard, while the whole of it showed selected once built.
TEST_F(PlaceDuringTheLoad, SelectAllAndCopyRightAfterOpeningALongTableCopyAllOfIt) {
    QString html = QStringLiteral("<table border=1>");
    for (int i = 1; i <= 10000; ++i)
        html += QStringLiteral("<tr><td>%1<td>8703231981<td>Автомобиль легковой, модель %1</tr>").arg(i);
    html += QStringLiteral("</table>");
    QClipboard* const clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    viewer.loadFromString(html);
    QTest::keyClick(&viewer, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&viewer, Qt::Key_C, Qt::ControlModifier);
    const QString copied = clipboard->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("модель 311\n"))) << copied.size();
    EXPECT_TRUE(copied.contains(QStringLiteral("модель 10000"))) << copied.right(100).toStdString();
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
}

// A long page's first part is checked alone, so that its first screen never waits for a check of
// the whole page: refused for what its first part holds, the page is its text from the first
// screen on; refused only further on, its first part shows as it is, then its text replaces it.
using RefusedPage = ShownViewer;

TEST_F(RefusedPage, IsTextFromTheFirstPartThatShowsWhy) {
    using platform::html::MarkupLimit;
    const struct {
        const char* name;
        QString html;
        MarkupLimit limit;
        bool firstAsText;
    } cases[] = {
        {"nested at its start",
         QStringLiteral("<div>").repeated(70) + QStringLiteral("<b>пункт</b> ").repeated(20000),
         MarkupLimit::ElementDepth, true},
        // 997 open list items: each closing tag of no open element costs the viewer 2,000 levels,
        // and the first part holds too few of them.
        {"closing tags past its first part",
         QStringLiteral("<ul>") + QStringLiteral("<li><b>пункт").repeated(997) +
             QStringLiteral("</i>").repeated(40000),
         MarkupLimit::ClosingTags, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(platform::html::ExceededMarkupLimit(c.html), c.limit);
        const QString notice = platform::html::MarkupTooDeepNotice(c.limit);
        bool firstAsText = false;
        QString firstText;
        QObject connectionScope; // ends the connection however the test ends
        QObject::connect(&viewer, &HtmlViewer::firstScreenShown, &connectionScope, [&] {
            firstAsText = viewer.shownAsText();
            firstText = viewer.document()->toPlainText();
        });
        viewer.loadFromString(c.html);
        const bool loading = viewer.isLoading();
        const testing::AssertionResult loaded = KordoTest::LoadEndsWithin(viewer, 60000);
        ASSERT_TRUE(loading);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(firstAsText, c.firstAsText);
        EXPECT_EQ(firstText.startsWith(notice), c.firstAsText);
        EXPECT_TRUE(firstText.contains(QStringLiteral("пункт")));
        const QString whole = viewer.document()->toPlainText();
        EXPECT_TRUE(whole.startsWith(notice)) << whole.left(200).toStdString();
        if (c.firstAsText) {
            EXPECT_TRUE(whole.startsWith(firstText.left(1000)));
        }
        EXPECT_TRUE(viewer.shownAsText());
    }
}

INSTANTIATE_TEST_SUITE_P(EachShape, LoadInteractions, testing::ValuesIn(Shapes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
