// The viewer windows as a user meets them: every document load shows the wait cursor, and the
// toolbars show all their buttons as icons, their texts as tooltips.

#include "tests/viewer/ViewerTestSupport.h"

#include "viewer/ui/TfrViewFrame.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerHub.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>

namespace {

// Opens documents through a ViewerHub on the demonstration archive and checks the wait cursor and
// the toolbars that result. The hub is made once the base fixture has opened zip, and it is
// destroyed before the base fixture is torn down, because it works on that archive. Wait cursors
// are read from the counters in ui, and toolbar buttons from the live Qt widgets.
class ViewerDesktop : public DemoArchiveTest {
protected:
    void SetUp() override {
        DemoArchiveTest::SetUp();
        hub = std::make_unique<ViewerHub>(zip, nullptr);
    }
    void TearDown() override {
        hub.reset();
        DemoArchiveTest::TearDown();
    }
    std::unique_ptr<ViewerHub> hub;
};

TEST_F(ViewerDesktop, EveryDocumentLoadShowsTheWaitCursor) {
    // The rows depend on their order: the first must not touch panel, which is still null, the
    // link needs a shown document, and Back needs the history that the link leaves.
    ViewerPanel* panel = nullptr;
    const struct {
        const char* what;
        std::function<void()> load;
    } loads[] = {
        {"a node's document", [&] { ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false)); }},
        {"a link", [&] { panel->HotSpotClick("RQ000102.htm", false); }},
        {"back in the history", [&] { panel->Back(); }},
        {"an extra window", [&] { ASSERT_TRUE(hub->ShowNodeFile("RQ000102.htm", true)); }},
        {"a page of the program", [&] { hub->ShowHtmlInDocView("<p>x</p>", "page"); }},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.what);
        // Only the count starts afresh. The depth carries over, so a wait cursor left on by one
        // load would also fail the rows after it.
        ui.waitCount = 0;
        l.load();
        // The lambdas capture panel by reference, so the next row acts on the panel fetched here.
        panel = hub->DocView()->panel();
        EXPECT_GE(ui.waitCount, 1);
        EXPECT_EQ(ui.waitDepth, 0);
    }
}

// At the main viewer's designed width and an extra window's narrow one, no button hides behind
// the toolbar's extension.
TEST_F(ViewerDesktop, ToolbarsShowEveryButtonAsAnIconWithItsTextAsTooltip) {
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
    ASSERT_TRUE(hub->ShowNodeFile("RQ000101.htm", true));
    TfrmDocView* view = hub->DocView(false);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(hub->OpenFrames().size(), 1);
    TFrameViewForm* frame = hub->OpenFrames().first();
    // The toolbar must fit its buttons into 400 pixels; the main viewer keeps the width it was
    // made with.
    frame->resize(400, 300);
    const struct {
        const char* what;
        QWidget* window;
        int buttons;
    } windows[] = {{"main viewer", view, 11}, {"extra window at 400", frame, 10}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        // Pending show and resize events have to be handled first, or the visibility read below
        // would describe an older layout.
        QApplication::processEvents();
        auto* toolbar = w.window->findChild<QToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        int shown = 0;
        for (QAction* a : toolbar->actions()) {
            // A separator has no QToolButton, so it would fail the null check and must not be
            // counted.
            if (a->isSeparator())
                continue;
            auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(a));
            ASSERT_NE(button, nullptr) << a->objectName().toStdString();
            EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString();
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(a->toolTip(), a->text());
            shown += button->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(shown, w.buttons);
        // Qt gives its overflow button this object name. Both a missing and a hidden one mean that
        // the buttons fit.
        auto* extension = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(!extension || !extension->isVisible());
    }
    EXPECT_EQ(view->findChild<QAction*>("btnCopy")->toolTip(),
              "Скопировать выделенный фрагмент текста в буфер обмена (CTRL+C)");
}

} // namespace
