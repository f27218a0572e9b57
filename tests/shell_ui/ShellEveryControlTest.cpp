// Every control of every window of the main window's subsystem, used by a scripted user on the
// demonstration data: no button, menu command or shortcut may end the program.

#include "foundation/UGlVar.h"
#include "foundation/ui/TfrmAbout.h"
#include "shell/ui/TfrmAddBkm.h"
#include "shell/ui/TfrmGoToBkm.h"
#include "shell/ui/TfrmHistList.h"
#include "shell/ui/TfrmHistory.h"
#include "shell/ui/TfrmLinkToUs.h"
#include "shell/ui/TfrmParam.h"
#include "shell/ui/TfrmSearch.h"
#include "shell/ui/TfrmSearchKodHistory.h"
#include "shell/ui/TfrmSplash.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/EveryControl.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <memory>

namespace {

// The tests hand UseEveryControl a function that makes the window, not a finished window, because
// using a control may close it and the run then needs a new one.
class ShellEveryControl : public KordoTest::DemoHomeTest {
protected:
    // The main window, started afresh when the last one closed, with lists to work on.
    TfrmKordo* mainWindow() {
        // A hidden window counts as closed. The old one is destroyed before start() builds its
        // successor, and the lists are filled again because they belong to the window. While the
        // window stays visible, the same one is returned with whatever the earlier controls did to
        // it.
        if (!frm || frm->isHidden()) {
            frm.reset();
            start();
            frm->SlBookMark.Add(QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001"));
            frm->SlHistory.Add(QStringLiteral("Раздел I. Общие положения (демонстрация)=1002"));
            // Node 999999 gives the history an entry whose target is not to be found, so going to
            // it takes the failing path as well.
            frm->SlHistory.Add(QStringLiteral("Нет такого узла=999999"));
            frm->Tree.slSearchKod.Add(QStringLiteral("0101210000"));
        }
        return frm.get();
    }
    // A dialog of the main window, shown without waiting for it.
    template <typename Dialog>
    KordoTest::WindowMaker dialogOf(std::unique_ptr<Dialog>& dialog,
                                    const std::function<void(Dialog&)>& prepare = {}) {
        // The returned function keeps a reference to the caller's pointer, so that pointer must
        // outlive it; prepare is copied, so a temporary may be passed.
        return [this, &dialog, prepare]() -> QWidget* {
            // The old dialog goes first: mainWindow() may replace the main window, and with it the
            // shellState the old dialog was built on.
            dialog.reset();
            dialog = std::make_unique<Dialog>(mainWindow()->shellState);
            // An empty function tests as false, and calling it would throw. SettingsDialog relies
            // on this by passing none.
            if (prepare)
                prepare(*dialog);
            dialog->show();
            return dialog.get();
        };
    }
};

void selectFirst(QListWidget* list) {
    // An empty list keeps no selection, so the controls are then used with nothing chosen.
    if (list->count() > 0)
        list->setCurrentRow(0);
}

} // namespace

TEST_F(ShellEveryControl, MainWindow) {
    // More than 20 used controls are required, so that a run which finds hardly any cannot pass.
    const QStringList used = KordoTest::UseEveryControl([this] { return mainWindow(); }, ui);
    EXPECT_GT(used.size(), 20) << used.join(", ").toStdString();
}

TEST_F(ShellEveryControl, MainWindowInDebugMode) {
    // Set before UseEveryControl first asks for the window, which is built only then.
    UGlVar::DebugMode = true;
    KordoTest::UseEveryControl([this] { return mainWindow(); }, ui);
}

TEST_F(ShellEveryControl, SearchWindow) {
    TfrmSearch* search = nullptr;
    KordoTest::UseEveryControl(
        [&]() -> QWidget* {
            search = new TfrmSearch(mainWindow()->shellState); // the main window owns it
            // The three search fields are filled so that their searches have something to look
            // for.
            search->edSearchKod->setText(QStringLiteral("0101"));
            search->edSearchString->setEditText(QStringLiteral("кодекс"));
            search->edSearchLink->setEditText(QStringLiteral("RQ000101"));
            search->show();
            return search;
        },
        ui);
}

TEST_F(ShellEveryControl, SearchedCodesWindow) {
    KordoTest::UseEveryControl(
        [&]() -> QWidget* {
            auto* w = new TfrmSearchKodHistory(mainWindow()->shellState);
            // A prefix of 0101210000, the code that mainWindow() puts into the searched codes.
            w->edSrchKod->setText(QStringLiteral("0101"));
            selectFirst(w->lbxSearchKodHistory);
            w->show();
            return w;
        },
        ui);
}

TEST_F(ShellEveryControl, BookmarkDialogs) {
    // Local to the test, so the dialog is destroyed before the fixture's main window.
    std::unique_ptr<TfrmAddBkm> add;
    KordoTest::UseEveryControl(
        dialogOf<TfrmAddBkm>(add, [](TfrmAddBkm& d) { d.edBookMark->setText(QStringLiteral("Закладка")); }),
        ui);
    std::unique_ptr<TfrmGoToBkm> list;
    KordoTest::UseEveryControl(
        dialogOf<TfrmGoToBkm>(list, [](TfrmGoToBkm& d) { selectFirst(d.lbxBookMark); }), ui);
}

TEST_F(ShellEveryControl, HistoryList) {
    std::unique_ptr<TfrmHistList> list;
    KordoTest::UseEveryControl(
        dialogOf<TfrmHistList>(list, [](TfrmHistList& d) { selectFirst(d.lbxHistory); }), ui);
}

TEST_F(ShellEveryControl, SettingsDialog) {
    std::unique_ptr<TfrmParam> dialog;
    KordoTest::UseEveryControl(dialogOf<TfrmParam>(dialog), ui);
}

TEST_F(ShellEveryControl, InformationWindows) {
    // Written before any window is made, so that TfrmHistory finds a text to show.
    QFile changes(home.filePath(TfrmHistory::FileName));
    ASSERT_TRUE(changes.open(QIODevice::WriteOnly));
    changes.write("1.0 - first\r\n");
    changes.close();
    std::unique_ptr<QDialog> dialog;
    // The splash has no parent and needs no main window; the other three ask mainWindow() for
    // theirs, which starts it if need be.
    const std::function<QDialog*()> makers[] = {
        [&] { return new TfrmHistory(mainWindow()); },
        [&] { return new TfrmLinkToUs(mainWindow()); },
        [&] { return new TfrmAbout(mainWindow()); },
        [&] { return new TfrmSplash(nullptr); },
    };
    for (const auto& make : makers)
        KordoTest::UseEveryControl(
            [&]() -> QWidget* {
                dialog.reset(make());
                dialog->show();
                return dialog.get();
            },
            ui);
}
