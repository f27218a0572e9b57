// What the user changes is in its file at once, without the close, so that a process ended before
// its close (a window thread that never comes back, SIGKILL, a power cut) loses nothing: the
// viewing history, the searched codes, the settings once confirmed, and the window places shortly
// after a window has moved. A change that cannot be written is said once, as it happens.

#include "foundation/UGlVar.h"
#include "foundation/UserFileStore.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ini/IniFile.h"
#include "shell/ui/KordoTreeView.h"
#include "shell/ui/TfrmHistList.h"
#include "shell/ui/TfrmKordo.h"
#include "shell/ui/TfrmParam.h"
#include "shell/ui/TfrmSearchKodHistory.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include <cerrno>

namespace {

using KordoTest::readFile;

// A hang guard for the writes that follow a window's move, not a timing target.
constexpr int PlaceWrittenWithinMs = 10000;

class UserFilesAsTheyChange : public KordoTest::DemoHomeTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoHomeTest::SetUp());
        // Manual updating: the demo folder has no updater.
        ASSERT_TRUE(KordoTest::writeFile(file("Setup.ini"), "[Application]\r\nAutoUpdateType=1\r\n"));
    }
    void TearDown() override {
        if (frm) {
            frm->hide();
            frm.reset(); // without its close: only what was written as it changed stays
        }
        DemoHomeTest::TearDown();
    }

    int settingsValue(const QString& section, const QString& key) const {
        return platform::ini::IniFile(file("Setup.ini")).readInteger(section, key, -1);
    }

    static constexpr const char* Code = "8703231981";
};

TEST_F(UserFilesAsTheyChange, HistoryAndSearchedCodesAreInTheirFilesAtOnce) {
    start();
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(Code, false));
    EXPECT_EQ(readFile(file("SearchKod.txt")), QByteArray(Code) + "\r\n");
    // Opened as a click in the tree opens it.
    emit frm->TreeView->documentRequested(UGlVar::TreeRec.SelNodeFile, false);
    const QString line =
        UGlVar::TreeRec.SelNodeText + QLatin1Char('=') + QString::number(UGlVar::TreeRec.SelNodeNodeID);
    EXPECT_EQ(readFile(file("History.hst")), "\xEF\xBB\xBF" + (line + "\r\n").toUtf8());
    frm->AddItemToSlHistory();
    EXPECT_EQ(readFile(file("History.hst")), "\xEF\xBB\xBF" + (line + "\r\n" + line + "\r\n").toUtf8());

    // Removed in their windows: at once too.
    {
        TfrmHistList list(frm->shellState);
        list.lbxHistory->setCurrentRow(0);
        list.DeleteSelected();
        EXPECT_EQ(readFile(file("History.hst")), "\xEF\xBB\xBF" + (line + "\r\n").toUtf8());
        list.DeleteAll();
        EXPECT_EQ(readFile(file("History.hst")), QByteArray());
    }
    {
        TfrmSearchKodHistory codes(frm->shellState);
        codes.ReloadList();
        codes.lbxSearchKodHistory->setCurrentRow(0);
        codes.btnDeleteItemClick();
        EXPECT_EQ(readFile(file("SearchKod.txt")), QByteArray());
        ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(Code, false));
        EXPECT_EQ(readFile(file("SearchKod.txt")), QByteArray(Code) + "\r\n");
        ui.answerNext(true); // "Вы уверены, что хотите очистить список ..."
        codes.btnClearClick();
        EXPECT_EQ(readFile(file("SearchKod.txt")), QByteArray());
    }

    // The next start, as after a kill, reads what was written last.
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(Code, false));
    frm->AddItemToSlHistory();
    frm->hide();
    frm.reset();
    UGlVar::ResetForTests();
    start();
    EXPECT_EQ(frm->Tree.slSearchKod.ToQStringList(), QStringList{Code});
    EXPECT_EQ(frm->SlHistory.ToQStringList(), QStringList{line});
}

TEST_F(UserFilesAsTheyChange, SettingsAreWrittenWhenConfirmedAndNotBefore) {
    start();
    const QByteArray before = readFile(file("Setup.ini"));
    {
        TfrmParam dlg(frm->shellState);
        dlg.edMouseWheelStep->setValue(7);
        dlg.done(TfrmParam::CancelResult);
    }
    EXPECT_EQ(readFile(file("Setup.ini")), before);
    {
        TfrmParam dlg(frm->shellState);
        // A colour chosen is kept at once, whatever the dialog's end.
        dlg.SetColor(TfrmParam::ColorTarget::TreeBackground, QColor(0x10, 0x20, 0x30));
        EXPECT_EQ(settingsValue("Tree", "HolstColor"), 0x302010);
        dlg.edMouseWheelStep->setValue(7);
        EXPECT_EQ(settingsValue("Tree", "MouseWheelStep"), 1);
        ASSERT_TRUE(dlg.BtnOKClick());
        EXPECT_EQ(settingsValue("Tree", "MouseWheelStep"), 7);
    }
    frm->hide();
    frm.reset();
    UGlVar::ResetForTests();
    start();
    EXPECT_EQ(UGlVar::TreeRec.MouseWheelStep, 7);
    EXPECT_EQ(UGlVar::TreeRec.HolstColor, 0x302010);
}

TEST_F(UserFilesAsTheyChange, WindowPlacesAreWrittenOnceAWindowHasMoved) {
    start();
    frm->move(40, 50);
    const auto mainPlace = [this] {
        return QPoint(settingsValue("Application", "KordoLeft"), settingsValue("Application", "KordoTop"));
    };
    const QPoint inside = frm->geometry().topLeft();
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainPlace() == inside; }, PlaceWrittenWithinMs))
        << mainPlace().x() << "," << mainPlace().y();

    // A window that keeps its place in "Forms.ini", moved and left open.
    TfrmSearchKodHistory codes(frm->shellState);
    codes.show();
    QApplication::processEvents();
    codes.move(codes.x() + 30, codes.y() + 20);
    const ptAppFun::TFormPlace moved = ptAppFun::FormPlaceOf(&codes);
    const auto kept = [] {
        const platform::ini::IniFile forms(ptAppFun::FormsIniFileName());
        return QPoint(forms.readInteger("frmSearchKodHistory", "Left", -1),
                      forms.readInteger("frmSearchKodHistory", "Top", -1));
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return kept() == QPoint(moved.Left, moved.Top); }, PlaceWrittenWithinMs))
        << kept().x() << "," << kept().y();
    EXPECT_TRUE(codes.isVisible());
}

TEST_F(UserFilesAsTheyChange, AChangeThatCannotBeWrittenIsSaidOnce) {
    start();
    // The file's name taken by a folder: the rename over it fails.
    ASSERT_TRUE(QDir(home.path()).mkdir("History.hst"));
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(Code, false));
    frm->AddItemToSlHistory();
    frm->AddItemToSlHistory();
    // Said from the message loop, not from inside the change.
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    QApplication::processEvents();
    ASSERT_EQ(ui.messageTexts().size(), 1) << ui.messageTexts().join("\n").toStdString();
    EXPECT_TRUE(ui.messageTexts()[0].startsWith("Не удалось сохранить изменения в файлах:\r\nHistory.hst - "))
        << ui.messageTexts()[0].toStdString();
    // The other files go on being written.
    EXPECT_EQ(readFile(file("SearchKod.txt")), QByteArray(Code) + "\r\n");
}

// The window places' file as the user sees it when it cannot be written: said while the program
// runs, as soon as a place fails to go to it (not only at the close), once while it goes on failing,
// and the place kept for the file's next write.
TEST_F(UserFilesAsTheyChange, AWindowPlaceThatCannotBeWrittenIsSaidWhenItHappensAndKept) {
    start();
    {
        QFile f(file("Forms.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[frmOther]\r\nLeft=10\r\n");
        ASSERT_TRUE(f.resize(100 * 1024 * 1024)); // too large to be read, so never replaced
    }
    ui.clear();
    const QString said =
        UserFileStore::ChangesNotSavedMessage({{QStringLiteral("Forms.ini"), EFBIG, false}}, home.path());

    // A window moved and left open.
    TfrmSearchKodHistory codes(frm->shellState);
    codes.show();
    QApplication::processEvents();
    codes.move(codes.x() + 30, codes.y() + 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.messageTexts().isEmpty(); }, PlaceWrittenWithinMs));
    EXPECT_EQ(ui.messageTexts(), QStringList{said});
    EXPECT_TRUE(codes.isVisible());

    // Closed while the file still fails: tried at once, not said again.
    codes.move(codes.x() + 10, codes.y() + 10);
    const ptAppFun::TFormPlace closedAt = ptAppFun::FormPlaceOf(&codes);
    codes.close();
    QApplication::processEvents();
    EXPECT_EQ(ui.messageTexts(), QStringList{said});

    // The file replaceable again: the close of the program writes the kept place.
    ASSERT_TRUE(QFile::remove(file("Forms.ini")));
    ui.answerNext(true);
    frm->close();
    EXPECT_EQ(ui.messageTexts(), QStringList{said});
    const platform::ini::IniFile forms(file("Forms.ini"));
    EXPECT_EQ(forms.readInteger("frmSearchKodHistory", "Left", -1), closedAt.Left);
    EXPECT_EQ(forms.readInteger("frmSearchKodHistory", "Top", -1), closedAt.Top);
}

} // namespace
