// The store of the user's files: when each is written (a change at once, a change still going on
// once it settles, everything at the close) and what a failed write does (the data kept for the
// next try, the user told once per failure from the message loop, the close naming what it lost).

#include "foundation/UserFileStore.h"
#include "foundation/UGlVar.h"
#include "foundation/ptAppFun.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/common/ProgramFolder.h"
#include "tests/common/TestApp.h"
#include "tests/common/Unprivileged.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QtCore/qtestsupport_core.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

#include <sys/stat.h>

namespace {

using UserFileStore::TUserFile;

// A hang guard for the write after a change settles, not a timing target.
constexpr int SettledWithinMs = 10000;

class UserFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        KordoTest::coreApp();
        UGlVar::HowCloseMainForm = UGlVar::tpcWithMessage;
    }
    void TearDown() override {
        UserFileStore::Abandon();
        QCoreApplication::processEvents();
        UGlVar::HowCloseMainForm = UGlVar::tpcWithMessage;
    }

    // A run whose files are written by recording writers; failWith makes a file's writer fail
    // with that error number (0: it writes).
    void open(const std::vector<TUserFile>& files, const std::vector<TUserFile>& unread = {}) {
        std::vector<UserFileStore::TRunFile> run;
        for (TUserFile file : files)
            run.push_back({file, [this, file](const QString& path, int* error) {
                               written.push_back(file);
                               paths[file] = path;
                               *error = failWith[file];
                               return failWith[file] == 0;
                           }});
        for (TUserFile file : unread)
            run.push_back({file, {}, true});
        UserFileStore::Open(run);
    }
    int writes(TUserFile file) const { return int(std::count(written.begin(), written.end(), file)); }
    QStringList warnings() const {
        QStringList texts;
        for (const auto& s : ui.shown)
            if (s.type == platform::ui::MsgType::Warning)
                texts << s.text;
        return texts;
    }
    QString changesNotSaved(const QList<UserFileStore::TNotSavedFile>& files) const {
        return UserFileStore::ChangesNotSavedMessage(files, home.path());
    }

    ProgramFolder home;
    platform::ui::ScriptedUi ui;
    std::vector<TUserFile> written;
    std::map<TUserFile, QString> paths;
    std::map<TUserFile, int> failWith;
};

TEST_F(UserFileStoreTest, AChangeIsWrittenAtOnceAndOneStillGoingOnOnceItSettles) {
    open({TUserFile::Settings, TUserFile::History});
    EXPECT_TRUE(UserFileStore::Changed(TUserFile::History));
    EXPECT_EQ(written, std::vector{TUserFile::History});
    EXPECT_EQ(paths[TUserFile::History], home.file("History.hst"));

    // A window moving: many changes, one write once they stop, with what is read just before it.
    int place = 0, readPlace = -1, reads = 0;
    for (int step = 1; step <= 5; ++step) {
        place = step;
        UserFileStore::Settling(TUserFile::Settings, this, [&] {
            ++reads;
            readPlace = place;
        });
    }
    EXPECT_EQ(writes(TUserFile::Settings), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes(TUserFile::Settings) > 0; }, SettledWithinMs));
    EXPECT_EQ(writes(TUserFile::Settings), 1);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(readPlace, 5);

    // A change of the same file before it settles takes the waiting one with it.
    UserFileStore::Settling(TUserFile::Settings, this, [&] { ++reads; });
    EXPECT_TRUE(UserFileStore::Changed(TUserFile::Settings));
    EXPECT_EQ(writes(TUserFile::Settings), 2);
    EXPECT_EQ(reads, 2);
    UserFileStore::WriteSettling();
    EXPECT_EQ(writes(TUserFile::Settings), 2);

    // Written now when asked.
    UserFileStore::Settling(TUserFile::Settings);
    UserFileStore::WriteSettling();
    EXPECT_EQ(writes(TUserFile::Settings), 3);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(UserFileStoreTest, TheCloseWritesEveryFileOfTheRunInOrderAndEndsIt) {
    open({TUserFile::SearchKod, TUserFile::History, TUserFile::Bookmarks, TUserFile::Settings},
         {TUserFile::MyFolder});
    bool read = false;
    UserFileStore::Settling(TUserFile::Settings, this, [&] { read = true; });
    // Not given: never written in this run.
    EXPECT_FALSE(UserFileStore::Changed(TUserFile::MyFolder));

    const QList<UserFileStore::TNotSavedFile> notSaved = UserFileStore::Close();
    EXPECT_EQ(written, (std::vector{TUserFile::Settings, TUserFile::Bookmarks, TUserFile::History,
                                    TUserFile::SearchKod}));
    EXPECT_TRUE(read);
    // The unread file is named, never written; the window places had nothing kept to write.
    ASSERT_EQ(notSaved.size(), 1);
    EXPECT_EQ(UserFileStore::NotSavedFileNote(notSaved[0]), UserFileStore::UnreadFileNote("MyFolder.slf"));
    EXPECT_FALSE(QFile::exists(home.file("Forms.ini")));

    // The run is over: its files are no longer written.
    EXPECT_FALSE(UserFileStore::IsOpen());
    EXPECT_FALSE(UserFileStore::Changed(TUserFile::History));
    UserFileStore::Settling(TUserFile::Settings);
    UserFileStore::WriteSettling();
    EXPECT_EQ(written.size(), 4u);
    EXPECT_TRUE(UserFileStore::Close().isEmpty());
}

TEST_F(UserFileStoreTest, ARunAbandonedWritesNothing) {
    open({TUserFile::Settings, TUserFile::History});
    UserFileStore::Settling(TUserFile::Settings);
    UserFileStore::Abandon();
    UserFileStore::WriteSettling();
    EXPECT_TRUE(UserFileStore::Close().isEmpty());
    EXPECT_TRUE(written.empty());
}

TEST_F(UserFileStoreTest, AFailureIsSaidOncePerFailureFromTheMessageLoop) {
    open({TUserFile::Settings, TUserFile::Bookmarks, TUserFile::History});
    const UserFileStore::TNotSavedFile historyFull{"History.hst", ENOSPC, false};

    failWith[TUserFile::History] = ENOSPC;
    EXPECT_FALSE(UserFileStore::Changed(TUserFile::History));
    // Not from inside the change: its command may be another program's, waiting for an answer.
    EXPECT_TRUE(ui.shown.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings(), QStringList{changesNotSaved({historyFull})});

    // Failing on: tried again with each change, not said again.
    EXPECT_FALSE(UserFileStore::Changed(TUserFile::History));
    QCoreApplication::processEvents();
    EXPECT_EQ(writes(TUserFile::History), 2);
    EXPECT_EQ(warnings().size(), 1);

    // Written once more, then failing again: a new failure, said again.
    failWith[TUserFile::History] = 0;
    EXPECT_TRUE(UserFileStore::Changed(TUserFile::History));
    failWith[TUserFile::History] = EFBIG;
    ui.clear();
    EXPECT_FALSE(UserFileStore::Changed(TUserFile::History));
    // Two files failing in one turn of the loop: one message names both.
    failWith[TUserFile::Bookmarks] = EACCES;
    EXPECT_FALSE(UserFileStore::Changed(TUserFile::Bookmarks));
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings(),
              QStringList{changesNotSaved({{"History.hst", EFBIG, false}, {"BookMark.bkm", EACCES, false}})});

    // The close tries every file again and names what it could not write; the failures of the
    // close are its own to say.
    ui.clear();
    failWith[TUserFile::Bookmarks] = 0;
    failWith[TUserFile::Settings] = EROFS;
    const QList<UserFileStore::TNotSavedFile> notSaved = UserFileStore::Close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.shown.empty());
    QStringList named;
    for (const auto& f : notSaved)
        named << UserFileStore::NotSavedFileNote(f);
    EXPECT_EQ(named, (QStringList{UserFileStore::NotSavedFileNote({"Setup.ini", EROFS, false}),
                                  UserFileStore::NotSavedFileNote({"History.hst", EFBIG, false})}));
}

TEST_F(UserFileStoreTest, ProgramClosedByACommandSaysNothingInABox) {
    open({TUserFile::History});
    failWith[TUserFile::History] = ENOSPC;
    EXPECT_FALSE(UserFileStore::Changed(TUserFile::History));
    UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.shown.empty());
}

// The window places: kept in memory until "Forms.ini" has taken them, read over the file, and
// written as a change or once a move settles, in or out of a run.
TEST_F(UserFileStoreTest, WindowPlacesAreKeptUntilTheFileTakesThem) {
    const QString forms = home.file("Forms.ini");
    ASSERT_TRUE(ProgramFolder::write(forms, "; own notes\r\n[frmA]\r\nDefFontSize=9\r\n"));
    // Out of a run: written at once all the same.
    ASSERT_TRUE(ptAppFun::WriteFormPlace("frmA", {1, 2, 300, 400}));
    EXPECT_EQ(ProgramFolder::read(forms),
              "; own notes\r\n[frmA]\r\nDefFontSize=9\r\nLeft=1\r\nTop=2\r\nHeight=300\r\nWidth=400\r\n");

    // A place the file holds already is not written again.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(forms).constData(), &before), 0);
    ASSERT_TRUE(ptAppFun::WriteFormPlace("FRMA", {1, 2, 300, 400}));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(forms).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // Kept while a window moves: read over the file before it is written.
    ptAppFun::KeepFormPlace("frmB", {5, 6, 700, 800});
    ptAppFun::TFormPlace place{};
    ptAppFun::ReadFormPlace("frmB", place);
    EXPECT_EQ(place.Width, 800);
    EXPECT_TRUE(ptAppFun::FormPlaceKept(forms, "frmB"));
    EXPECT_FALSE(platform::ini::IniFile(forms).sectionExists("frmB"));
    UserFileStore::Settling(TUserFile::FormPlaces);
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::ini::IniFile(forms).sectionExists("frmB"); },
                                SettledWithinMs));
    EXPECT_EQ(platform::ini::IniFile(forms).readInteger("frmB", "Height", 0), 700);
}

// A program folder that stops taking files during the run (its rights taken away) as the user
// sees it: the places are said not written as soon as that happens, stay in memory, and go to the
// file once the folder takes files again. The superuser passes every permission check, so the test
// acts as an unprivileged user (as it always can on CI, which runs as the superuser).
TEST_F(UserFileStoreTest, AFolderThatTakesNoFilesIsSaidAtOnceAndThePlacesWaitForIt) {
    const QString forms = home.file("Forms.ini");
    const KordoTest::AsUnprivilegedUser user({home.path()});
    ASSERT_TRUE(user.ok());
    open({});
    EXPECT_TRUE(ui.shown.empty()); // the folder took files at the start
    ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));

    EXPECT_FALSE(ptAppFun::WriteFormPlace("frmA", {1, 2, 300, 400}));
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings(), QStringList{changesNotSaved({{"Forms.ini", EACCES, false}})});
    EXPECT_FALSE(QFile::exists(forms));
    ptAppFun::TFormPlace place{};
    ptAppFun::ReadFormPlace("frmA", place);
    EXPECT_EQ(place.Left, 1);
    // Failing on: not said again.
    EXPECT_FALSE(ptAppFun::WriteFormPlace("frmB", {5, 6, 700, 800}));
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings().size(), 1);

    ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(UserFileStore::Close().isEmpty());
    const platform::ini::IniFile written(forms);
    EXPECT_EQ(written.readInteger("frmA", "Width", 0), 400);
    EXPECT_EQ(written.readInteger("frmB", "Width", 0), 800);
}

// The start names the files that will not be written, in one message; those count as said.
TEST_F(UserFileStoreTest, TheStartNamesTheFilesAFolderThatTakesNoFilesWillNotKeep) {
    const KordoTest::AsUnprivilegedUser user({home.path()});
    ASSERT_TRUE(user.ok());
    ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));
    open({TUserFile::Settings, TUserFile::History}, {TUserFile::Bookmarks});
    const QList<UserFileStore::TNotSavedFile> files = {{"Setup.ini", EACCES, false},
                                                       {"Forms.ini", EACCES, false},
                                                       {"BookMark.bkm", 0, true},
                                                       {"History.hst", EACCES, false}};
    EXPECT_EQ(warnings(), QStringList{UserFileStore::WillNotBeSavedMessage(files, home.path())});
    ui.clear();
    EXPECT_FALSE(ptAppFun::WriteFormPlace("frmA", {1, 2, 300, 400}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.shown.empty());
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
