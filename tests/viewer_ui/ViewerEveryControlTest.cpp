// Every control of every viewer window, used by a scripted user: no button, menu command or
// shortcut may end the program.

#include "tests/viewer/ViewerTestSupport.h"

#include "platform/office/LibreOffice.h"
#include "tests/common/EveryControl.h"
#include "viewer/ui/TfrViewFrame.h"
#include "viewer/ui/TfrmCopiFile.h"
#include "viewer/ui/TfrmDocList.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/TfrmPeViewer.h"
#include "viewer/ui/TfrmTextSearch.h"
#include "viewer/ui/ViewerHub.h"
#include "viewer/ui/ViewerPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include <memory>

namespace {

// Passes each viewer window to UseEveryControl, which works its controls and returns their names
// for the tests to compare. Each window comes from a lambda that can be called again and then
// prepares a usable window anew. The fixture keeps side effects inside the test: help requests end
// up in helpAsked, the office program points to a path in the private folder, and the clipboard
// holds known text.
class ViewerEveryControl : public DemoArchiveTest {
protected:
    void SetUp() override {
        DemoArchiveTest::SetUp();
        // The word-processor export finds no word processor rather than starting one.
        platform::office::setSofficeProgram(home.path() + "/no-soffice");
        hub = std::make_unique<ViewerHub>(zip, nullptr);
        // Help requests are kept as context numbers in the order they were asked, so a test can
        // check which topic a window wants.
        hub->Help = [this](int context) { helpAsked << context; };
        // One name lacks its extension and the other is not in the archive, so a control that
        // reads the clipboard meets both cases.
        QApplication::clipboard()->setText(QStringLiteral("RQ000101\r\nRQ999999.htm"));
    }
    void TearDown() override {
        hub.reset();
        // The program path is a setting outside the fixture, so it must be cleared or later tests
        // would inherit the path set here.
        platform::office::setSofficeProgram(std::nullopt);
        DemoArchiveTest::TearDown();
    }
    TfrmDocView* mainViewer() {
        // ASSERT_TRUE would not compile here, as it returns without a value; a failed load is
        // therefore reported and the test goes on.
        EXPECT_TRUE(hub->ShowNodeFile("RQ000101.htm", false));
        return hub->DocView(false);
    }
    // Every command of the panel enabled: a link followed, a text searched, text selected.
    static void enableEverything(ViewerPanel* panel) {
        // The link comes first because it changes the document: the selection must be made in the
        // text that stays shown, and the document left behind gives Back a target.
        panel->HotSpotClick("RQ000102.htm", false);
        panel->SearchString() = QStringLiteral("кодекс");
        panel->viewer()->selectAllText();
        // Runs last so that the enabled states take in the history, the search text and the
        // selection set above.
        panel->UpdateActions();
    }
    static QStringList panelCommands() {
        // The first word is the kind of control as UseEveryControl reports it; push buttons of the
        // dialogs appear as "button" instead.
        return {"action btnBack",     "action btnForward", "action SpeedButton1", "action btnSearch",
                "action btnFindNext", "action btnCopy",    "action SpeedButton2", "action BtnSave",
                "action btnPrint",    "action btnHelp"};
    }
    std::unique_ptr<ViewerHub> hub;
    QList<int> helpAsked;
};

} // namespace

TEST_F(ViewerEveryControl, MainViewer) {
    const QStringList used = KordoTest::UseEveryControl(
        [this] {
            TfrmDocView* view = mainViewer();
            enableEverything(view->panel());
            return view;
        },
        ui);
    // The function returns a new list at each call, so adding the close command here does not
    // alter what the extra window test expects.
    const QStringList expected = panelCommands() << "action btnClose";
    for (const QString& name : expected)
        EXPECT_TRUE(used.contains(name)) << name.toStdString() << " in " << used.join(", ").toStdString();
    EXPECT_FALSE(helpAsked.isEmpty());
    // value(0) gives 0 for an empty list instead of failing on the index, so a missing help
    // request shows as a plain mismatch.
    EXPECT_EQ(helpAsked.value(0), 920);
}

TEST_F(ViewerEveryControl, HelpAndCloseKeysOfTheMainViewer) {
    TfrmDocView* view = mainViewer();
    ViewerPanel* panel = view->panel();
    panel->btnHelp->trigger();
    EXPECT_EQ(helpAsked, QList<int>{920});
    EXPECT_EQ(panel->btnHelp->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(panel->btnClose->shortcut(), QKeySequence(Qt::Key_Escape));
    panel->btnClose->trigger();
    // The pointer is read after the close, so the close command must hide the main viewer and not
    // delete it at once.
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ViewerEveryControl, ExtraWindow) {
    const QStringList used = KordoTest::UseEveryControl(
        [this]() -> QWidget* {
            hub->ShowNodeFile("RQ000101.htm", true);
            const QList<TFrameViewForm*> frames = hub->OpenFrames();
            if (frames.isEmpty())
                return nullptr;
            // Windows are listed in the order they were opened, so the last one is the one just
            // made.
            enableEverything(frames.last()->frViewFrame());
            return frames.last();
        },
        ui);
    for (const QString& name : panelCommands())
        EXPECT_TRUE(used.contains(name)) << name.toStdString() << " in " << used.join(", ").toStdString();
}

TEST_F(ViewerEveryControl, EarlierEditionsWindow) {
    KordoTest::UseEveryControl(
        [this]() -> QWidget* {
            // The earlier edition is shown for a document's panel, so the main viewer has to be
            // open before its panel is handed over.
            mainViewer();
            hub->ShowPrevEdit(hub->DocView()->panel(),
                              QStringLiteral("<p>Прежняя редакция, <a href=\"RQ000102.htm\">ссылка</a></p>"));
            return hub->PeViewer();
        },
        ui);
}

TEST_F(ViewerEveryControl, OpenDocumentsList) {
    std::unique_ptr<TfrmDocList> list;
    const QStringList used = KordoTest::UseEveryControl(
        [&]() -> QWidget* {
            // The old dialog goes before the set of open windows is changed. The loop then refills
            // it to two, as the close buttons may have shut some.
            list.reset();
            while (hub->GetCountOpenFrameView() < 2)
                hub->ShowNodeFile("RQ000101.htm", true);
            list = std::make_unique<TfrmDocList>(*hub, nullptr);
            // Without a selected row the go-to and close-selected buttons would only show a
            // message and leave the windows alone.
            list->lbxDocList->setCurrentRow(0);
            list->show();
            return list.get();
        },
        ui);
    for (const char* name :
         {"button btnGoToDoc", "button btnCloseSel", "button btnCloseAll", "button btnClose"})
        EXPECT_TRUE(used.contains(name)) << name << " in " << used.join(", ").toStdString();
}

TEST_F(ViewerEveryControl, TextSearchDialogs) {
    TStringList history;
    QString searchString = QStringLiteral("кодекс");
    // Declared after history and searchString, which the dialogs are given, so it is destroyed
    // before them.
    std::unique_ptr<QDialog> dialog;
    KordoTest::UseEveryControl(
        [&]() -> QWidget* {
            dialog = std::make_unique<TfrmTextSearch>(nullptr, history, searchString);
            dialog->show();
            return dialog.get();
        },
        ui);
    // The second dialog starts from whatever text and history the first run left, since both share
    // the same variables.
    KordoTest::UseEveryControl(
        [&]() -> QWidget* {
            dialog = std::make_unique<TfrmFrameTextSearch>(nullptr, history, searchString);
            dialog->show();
            return dialog.get();
        },
        ui);
}

TEST_F(ViewerEveryControl, ArchiveExtractionTool) {
    const QString folder = home.path() + "/Out";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::unique_ptr<TfrmCopiFile> tool;
    const QStringList used = KordoTest::UseEveryControl(
        [&]() -> QWidget* {
            tool = std::make_unique<TfrmCopiFile>(zip, nullptr);
            tool->edFileFrom->setText(QStringLiteral("RQ000102.htm"));
            tool->edDirTo->setText(folder);
            tool->show();
            return tool.get();
        },
        ui);
    EXPECT_TRUE(used.contains("button btnCopy")) << used.join(", ").toStdString();
    // Shows that the copy button did its work with the fields filled in above, and was not merely
    // pressed.
    EXPECT_TRUE(QFile::exists(folder + "/RQ000102.htm"));
}
