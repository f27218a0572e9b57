// The keys that take the reader to the top and to the end of a document laid out at once: Home,
// End, Ctrl+Home and Ctrl+End (with Shift, selecting up to there), from the middle of the page,
// also from inside a table wider than the window. (The same keys while a long page is still being
// laid out: LoadInteractionsTest.cpp.)

#include "platform/html/HtmlViewer.h"
#include "tests/platform/html/ShownViewer.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/QStringPrinter.h"

namespace {

using platform::html::HtmlViewer;

class ViewerKeys : public KordoTest::ShownViewerTest {
protected:
    ViewerKeys() : ShownViewerTest(QSize(600, 400)) {}
};

// Some six window heights of short paragraphs.
QString paragraphs() {
    QString html = QStringLiteral("<p>Начало</p>");
    for (int i = 0; i < 100; ++i)
        html += QStringLiteral("<p>Абзац %1: несколько слов.</p>").arg(i);
    return html + QStringLiteral("<p>Конец</p>");
}

// A table some four windows wide and five high, the last of the page.
QString wideTable() {
    QString html = QStringLiteral("<p>Начало</p><table border=1 width=2400>");
    for (int i = 0; i < 120; ++i)
        html += QStringLiteral("<tr><td>%1<td>Ячейка строки %1</tr>").arg(i);
    return html + QStringLiteral("</table>");
}

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool toEnd;
    bool select;
};

TEST_F(ViewerKeys, HomeAndEndGoToTheTopAndTheEndOfTheDocument) {
    const struct {
        const char* name;
        QString html;
    } pages[] = {{"paragraphs", paragraphs()}, {"a table wider than the window", wideTable()}};
    const Key keys[] = {
        {"End", Qt::Key_End, Qt::NoModifier, true, false},
        {"End of the keypad", Qt::Key_End, Qt::KeypadModifier, true, false},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, true, false},
        {"Shift+Ctrl+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, true, true},
        {"Home", Qt::Key_Home, Qt::NoModifier, false, false},
        {"Home of the keypad", Qt::Key_Home, Qt::KeypadModifier, false, false},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, false, false},
        {"Shift+Ctrl+Home", Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, false, true},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        viewer.loadFromString(page.html);
        ASSERT_TRUE(KordoTest::LoadEndsWithin(
            viewer, 60000)); // a cut table's parts are built off the window's thread
        QScrollBar* const bar = viewer.verticalScrollBar();
        QScrollBar* const across = viewer.horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 2 * viewer.viewport()->height());
        const bool wide = across->maximum() > viewer.viewport()->width();
        EXPECT_EQ(wide, page.html.contains(QStringLiteral("<table"))) << across->maximum();
        const int last = viewer.document()->characterCount() - 1;
        for (const Key& k : keys) {
            SCOPED_TRACE(k.name);
            // The reader in the middle of the page, and of the table: a click there puts the
            // cursor in it.
            bar->setValue(bar->maximum() / 2);
            across->setValue(across->maximum() / 2);
            const QPoint middle = viewer.viewport()->rect().center();
            QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, middle);
            const int clicked = viewer.textCursor().position();
            ASSERT_GT(clicked, 0);
            ASSERT_LT(clicked, last);

            QTest::keyClick(&viewer, k.key, k.modifiers);
            const QTextCursor cursor = viewer.textCursor();
            EXPECT_EQ(cursor.position(), k.toEnd ? last : 0);
            EXPECT_EQ(cursor.anchor(), k.select ? clicked : cursor.position());
            EXPECT_EQ(bar->value(), k.toEnd ? bar->maximum() : 0);
            // The place gone to is in the window, across too: the start of the page, or the line
            // after the table, at its left.
            const QRect shown = viewer.cursorRect(cursor);
            EXPECT_TRUE(viewer.viewport()->rect().contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        }
    }
}

// The zoom steps the viewer's own font a point at a time, its family kept, and builds the page
// anew with it (so that it passes the layout's guard as a load does), the text at the top of the
// window kept there: by Ctrl+wheel, by Ctrl+plus and Ctrl+minus, by zoomIn and zoomOut; Ctrl+0 goes
// back to the size set last. The widget's own font never reaches the page.
TEST_F(ViewerKeys, TheZoomStepsTheViewersOwnFontThroughTheLoad) {
    viewer.setDefaultFont(QStringLiteral("DejaVu Serif"), 12);
    viewer.loadFromString(paragraphs());
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    const auto wheel = [&](int notches) {
        const QPointF at(10, 10);
        QWheelEvent event(at, viewer.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer.viewport(), &event);
    };
    const struct {
        const char* name;
        std::function<void()> step;
        int points;
    } steps[] = {
        {"a notch of Ctrl+wheel", [&] { wheel(1); }, 13},
        {"three notches at once", [&] { wheel(3); }, 16},
        {"Ctrl+plus", [&] { QTest::keyClick(&viewer, Qt::Key_Plus, Qt::ControlModifier); }, 17},
        {"Ctrl+= (plus without Shift)", [&] { QTest::keyClick(&viewer, Qt::Key_Equal, Qt::ControlModifier); },
         18},
        {"Ctrl+minus", [&] { QTest::keyClick(&viewer, Qt::Key_Minus, Qt::ControlModifier); }, 17},
        {"zoomOut(5)", [&] { viewer.zoomOut(5); }, 12},
        {"a notch away", [&] { wheel(-1); }, 11},
        {"the widget's font", [&] { viewer.setFont(QFont(QStringLiteral("DejaVu Sans"), 30)); }, 11},
        {"zoomIn(100): up to the most", [&] { viewer.zoomIn(100); }, HtmlViewer::kMostZoomPoints},
        {"Ctrl+0: back to the size set last",
         [&] { QTest::keyClick(&viewer, Qt::Key_0, Qt::ControlModifier); }, 12},
        {"zoomOut(100): down to the least", [&] { viewer.zoomOut(100); }, HtmlViewer::kLeastZoomPoints},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // No cursor is kept on the document a step replaces: it is freed on another thread.
        const QString topText = viewer.cursorForPosition(QPoint(5, 5)).block().text();
        s.step();
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
        EXPECT_EQ(viewer.document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(viewer.document()->defaultFont().pointSize(), s.points);
        EXPECT_EQ(viewer.defaultFont().pointSize(), s.points);
        // Unless the page became too short to have it there.
        const QTextCursor top = viewer.cursorForPosition(QPoint(5, 5));
        if (viewer.verticalScrollBar()->value() < viewer.verticalScrollBar()->maximum()) {
            EXPECT_EQ(top.block().text(), topText);
        }
        // The reader scrolls down a little for the next step.
        viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->value() + 100);
    }
}

} // namespace
