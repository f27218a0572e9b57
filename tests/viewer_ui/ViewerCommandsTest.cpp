// The viewer's installer: its entries of the main window's hook object work once the main
// window and its archive exist, make the viewer on first use, and leave it to the main window.

#include "tests/viewer/ViewerTestSupport.h"

#include "platform/html/HtmlViewer.h"
#include "tests/common/ProgramViewerHub.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerCommands.h"
#include "viewer/ui/ViewerHub.h"

#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

class ViewerCommands : public DemoArchiveTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoArchiveTest::SetUp());
        KordoViewer::InstallViewerCommands(hooks);
    }
    MainWindowHooks hooks;
};

TEST_F(ViewerCommands, EntriesWaitForTheMainWindowAndItsArchive) {
    ASSERT_TRUE(hooks.ShowNodeFile && hooks.ApplyViewerSettings && hooks.CopyFileFromArchive);
    hooks.ShowNodeFile("RQ000101.htm", false);
    hooks.ApplyViewerSettings();
    EXPECT_EQ(KordoTest::ProgramViewerHub(), nullptr);

    QWidget mainWindow;
    platform::zip::ZipReader closed;
    hooks.Services->mainWindow = &mainWindow;
    hooks.Services->dataArchive = &closed;
    hooks.ShowNodeFile("RQ000101.htm", false);
    EXPECT_EQ(KordoTest::ProgramViewerHub(), nullptr);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(ViewerCommands, ViewerIsMadeOnFirstUseAndBelongsToTheMainWindow) {
    auto* mainWindow = new QWidget;
    hooks.Services->mainWindow = mainWindow;
    hooks.Services->dataArchive = &zip;
    // A copy of the hook object (the main window keeps one) shares the services.
    const MainWindowHooks kept = hooks;

    kept.ShowNodeFile("RQ000101.htm", false);
    QPointer<ViewerHub> hub = KordoTest::ProgramViewerHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->parent(), mainWindow);
    QPointer<TfrmDocView> view = hub->DocView(false);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000101.htm");
    kept.ShowNodeFile("RQ000102.htm", false);
    EXPECT_EQ(KordoTest::ProgramViewerHub(), hub.data());
    EXPECT_EQ(UGlVar::CurrShowFile, "RQ000102.htm");

    UGlVar::dvDocViewFontName = "Liberation Sans";
    UGlVar::dvDocViewFontSize = 17;
    UGlVar::dvDocViewBackGround = 0x00336699; // blue 0x33, green 0x66, red 0x99
    kept.ApplyViewerSettings();
    EXPECT_EQ(view->DocViewer()->document()->defaultFont().family(), "Liberation Sans");
    EXPECT_EQ(view->DocViewer()->document()->defaultFont().pointSize(), 17);
    EXPECT_EQ(view->DocViewer()->viewport()->palette().color(QPalette::Base), QColor(0x99, 0x66, 0x33));

    delete mainWindow;
    EXPECT_EQ(hub, nullptr);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(KordoTest::ProgramViewerHub(), nullptr);
}

// The viewer's entries live in the services they reach, so they must not keep them: the services
// go with the last copy of the hook object, whether the viewer was made or not, and an entry kept
// past them makes no viewer.
TEST_F(ViewerCommands, TheServicesGoWithTheLastHookObject) {
    for (const bool made : {false, true}) {
        QWidget mainWindow;
        std::weak_ptr<MainWindowServices> services;
        std::function<void(const QString&, bool)> keptEntry;
        {
            MainWindowHooks own;
            KordoViewer::InstallViewerCommands(own);
            services = own.Services;
            keptEntry = own.ShowNodeFile;
            if (made) {
                own.Services->mainWindow = &mainWindow;
                own.Services->dataArchive = &zip;
                own.ShowNodeFile("RQ000101.htm", false);
                ASSERT_NE(KordoTest::ProgramViewerHub(), nullptr);
                own.Services->showGeneratedPage("RQ000102.htm", "<p>page</p>");
            }
            const MainWindowHooks copy = own;
        }
        EXPECT_TRUE(services.expired()) << (made ? "viewer made" : "viewer not made");
        if (!made) {
            keptEntry("RQ000101.htm", false);
            EXPECT_EQ(KordoTest::ProgramViewerHub(), nullptr);
        }
    }
}

} // namespace
