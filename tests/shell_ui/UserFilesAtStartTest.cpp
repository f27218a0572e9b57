// User files that will not be written at exit (unreadable ones, or a program folder that takes
// no files) are named as the program starts, in the lines the exit's message names them with.

#include "foundation/UserFileStore.h"
#include "platform/io/FileErrors.h"
#include "shell/KordoCommands.h"
#include "shell/KordoUserFiles.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/Unprivileged.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using KordoTest::readFile;

// Each test damages a file or locks the folder, starts the program, takes the warnings, closes it
// and then checks both what was said and what is on disk. Expected messages are mostly built with
// UserFileStore from a list of files and causes, so the tests pin which files are named and why
// rather than repeat the whole wording. The warnings gather in the shared ui, and takeWarnings
// empties it, so a call after the start and another after the close keep the two phases apart.
// Permission tests run the start and the close inside one AsUnprivilegedUser scope and restore the
// rights afterwards.
class UserFilesAtStart : public KordoTest::DemoHomeTest {
protected:
    // The warnings shown so far, and forgets them.
    QStringList takeWarnings() {
        QStringList warnings;
        for (const auto& s : ui.shown)
            if (s.type == platform::ui::MsgType::Warning)
                warnings << s.text;
        // Drops the messages of other types too, so a later check that ui.shown is empty covers
        // only what came after this call.
        ui.clear();
        return warnings;
    }
    // Expected entries for files that could not be read: the error is 0 because no write was
    // tried, and the last field is true. Entries for failed writes carry an errno and false
    // instead.
    static QList<UserFileStore::TNotSavedFile> unread(const QStringList& names) {
        QList<UserFileStore::TNotSavedFile> files;
        for (const QString& name : names)
            files << UserFileStore::TNotSavedFile{name, 0, true};
        return files;
    }
    // A message without its first line: the files it names and the advice.
    static QString body(const QString& message) { return message.section(QStringLiteral("\r\n"), 1); }

    // The answer is queued before the close, because the close asks its question while it runs.
    // Messages are not cleared here, so a test that looks at the exit's warnings has to call
    // takeWarnings first.
    void closeWithYes() {
        ui.answerNext(true);
        frm->close();
    }
    // Goes by size rather than by permissions, so it works for the superuser as well: one byte
    // over the limit is enough. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void makeUnreadable(const QString& name) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own lines\r\n");
        ASSERT_TRUE(f.resize(KordoUserFiles::kMaxUserFileBytes + 1)); // sparse: costs no disk
    }
};

TEST_F(UserFilesAtStart, UnreadableFilesAreNamedAtStartAsAtExit) {
    const QStringList names = {"BookMark.bkm", "MyFolder.slf", "History.hst", "SearchKod.txt"};
    for (const QString& name : names)
        makeUnreadable(name);
    start();
    const QStringList atStart = takeWarnings();
    ASSERT_EQ(atStart, QStringList{UserFileStore::WillNotBeSavedMessage(unread(names), home.path())});

    // The list in memory now differs from the file, so a close that did write would replace the
    // file with a few bytes and the size check below would notice.
    frm->SlBookMark.Add(QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001"));
    closeWithYes();
    const QStringList atExit = takeWarnings();
    ASSERT_EQ(atExit.size(), 1);
    // The first lines differ, one speaking of what will not be saved and the other of what was
    // not; the files and the advice after them must match.
    EXPECT_EQ(body(atExit.first()), body(atStart.first()));
    for (const QString& name : names)
        EXPECT_EQ(QFileInfo(file(name)).size(), KordoUserFiles::kMaxUserFileBytes + 1) << name.toStdString();
}

TEST_F(UserFilesAtStart, AFileWithoutReadPermissionIsNamedAtStart) {
    ASSERT_TRUE(KordoTest::writeFile(file("History.hst"), "Мой документ=1002\r\n"));
    // Write permission stays, so writing the file could succeed; it must be left alone because its
    // contents were never seen.
    ASSERT_TRUE(QFile::setPermissions(file("History.hst"), QFile::WriteOwner));
    QStringList atStart;
    {
        // The superuser passes over permission bits, so the start and the close both have to run
        // inside this scope for the file to be unreadable.
        const KordoTest::AsUnprivilegedUser user({home.path()});
        ASSERT_TRUE(user.ok());
        start();
        atStart = takeWarnings();
        closeWithYes();
    }
    // The test itself needs the read right back before it can compare the contents.
    QFile::setPermissions(file("History.hst"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(atStart,
              QStringList{UserFileStore::WillNotBeSavedMessage(unread({"History.hst"}), home.path())});
    EXPECT_EQ(readFile(file("History.hst")), "Мой документ=1002\r\n");
}

TEST_F(UserFilesAtStart, AReadOnlyProgramFolderIsNamedAtStartAsAtExit) {
    ASSERT_TRUE(
        KordoTest::writeFile(file("BookMark.bkm"), "Кодекс=Демонстрационный таможенный кодекс|1001\r\n"));
    QStringList atStart, atExit;
    {
        const KordoTest::AsUnprivilegedUser user({home.path()});
        ASSERT_TRUE(user.ok());
        // Only the folder's own bits change: files in it can still be reached, but none can be
        // created, renamed or removed. BookMark.bkm keeps its own bits and is still expected below
        // with EACCES.
        ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));
        start();
        atStart = takeWarnings();
        closeWithYes();
        atExit = takeWarnings();
    }
    // Without the write right, the temporary folder's entries could not be deleted at the end of
    // the test.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The window places' file too, each with its cause.
    QList<UserFileStore::TNotSavedFile> files;
    // One list serves both messages, so the start has to foresee the same files and causes that
    // the exit then meets.
    for (const char* name :
         {"Setup.ini", "Forms.ini", "BookMark.bkm", "MyFolder.slf", "History.hst", "SearchKod.txt"})
        files << UserFileStore::TNotSavedFile{QString::fromLatin1(name), EACCES, false};
    EXPECT_EQ(atStart, QStringList{UserFileStore::WillNotBeSavedMessage(files, home.path())});
    EXPECT_EQ(atExit, QStringList{UserFileStore::NotSavedMessage(files, home.path())});
    EXPECT_TRUE(atExit.value(0).contains("Forms.ini - нет прав доступа\r\n"))
        << atExit.value(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(file("Setup.ini")));
    EXPECT_EQ(readFile(file("BookMark.bkm")), "Кодекс=Демонстрационный таможенный кодекс|1001\r\n");
}

// A settings file that cannot be read is said to be ignored, and is left as it is at exit.
TEST_F(UserFilesAtStart, ASettingsFileThatCannotBeReadIsSaidToBeIgnored) {
    // These are well-formed settings, so only the size keeps the file from being read.
    const QByteArray head = "[Tree]\r\nFolderFontSize=30\r\n";
    {
        QFile f(file("Setup.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head);
        ASSERT_TRUE(f.resize(100 * 1024 * 1024)); // 100 MB, sparse
    }
    start();
    // The whole list is compared, so the settings file gets this one warning and is not named a
    // second time among the files that will not be saved.
    EXPECT_EQ(takeWarnings(),
              QStringList{"Файл настроек Setup.ini не прочитан: файл слишком велик.\r\nПрограмма работает с "
                          "настройками по умолчанию, а файл при завершении работы останется без изменений."});
    closeWithYes();
    const QStringList atExit = takeWarnings();
    ASSERT_EQ(atExit.size(), 1);
    EXPECT_TRUE(atExit[0].contains(UserFileStore::UnreadFileNote("Setup.ini"))) << atExit[0].toStdString();
    EXPECT_EQ(QFileInfo(file("Setup.ini")).size(), 100 * 1024 * 1024);
    QFile f(file("Setup.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Size and head together show that the file was neither replaced nor written over at its
    // start, without reading 100 MB.
    EXPECT_EQ(f.read(head.size()), head);
}

// The counterpart of the tests above: a readable file in a writable folder must bring no warning.
TEST_F(UserFilesAtStart, NothingIsSaidWhenEveryFileWillBeWritten) {
    ASSERT_TRUE(KordoTest::writeFile(file("History.hst"), "Мой документ=1002\r\n"));
    start();
    EXPECT_EQ(takeWarnings(), QStringList());
}

} // namespace

namespace {

// Copies every file of the folder (not its subfolders' files: the demonstration folder has none
// that a start needs) into another.
void copyFiles(const QString& from, const QString& to) {
    // The walk goes down into subfolders and takes hidden files too. The path relative to the
    // source is kept, so NsiGtk/NsiGtk.sqlite lands in NsiGtk under the target, which mkpath
    // creates first.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not replace an existing target, so the target folder should start
        // without these files.
        QFile::copy(path, target);
    }
}

} // namespace

// A program folder that cannot be written, however that comes: every start says so, and every
// close by a command (an updater, the end of the desktop session), which shows no box, leaves a
// note naming what was not saved that the next start shows, also where the folder cannot keep it.
TEST_F(UserFilesAtStart, AFolderThatCannotBeWrittenIsSaidAtEveryStartAndAfterEveryCommandedClose) {
    QTemporaryDir data; // the user's data folder
    ASSERT_TRUE(data.isValid());
    const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
    // Points the place for notes kept outside the program folder at a temporary one, so the user's
    // real data folder is not touched.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QByteArray point = QFile::encodeName(home.path());
    const bool root = ::geteuid() == 0;
    // A mount namespace of this test's own, where its mounts stay.
    static const bool ownMounts = root && ::unshare(CLONE_NEWNS) == 0 &&
                                  ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // Kept outside the cases because the user switched to in make must last through all the runs
    // until undo.
    std::optional<KordoTest::AsUnprivilegedUser> user;
    QTemporaryDir saved;
    // In each case make brings about the condition and returns whether it holds, error is the
    // errno that writes must then fail with, and undo takes the condition away before the next
    // case.
    const struct {
        const char* what;
        int error;
        std::function<bool()> make;
        std::function<void()> undo;
    } cases[] = {
        {"a read-only mount", EROFS,
         [&] {
             // Binding the folder onto itself makes it a mount point, so only it becomes
             // read-only. This takes two calls, since the first bind ignores the read-only flag.
             return ownMounts &&
                    ::mount(point.constData(), point.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                    ::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
                        0;
         },
         [&] { ::umount2(point.constData(), MNT_DETACH); }},
        {"a folder without write permission", EACCES,
         [&] {
             // The data folder is handed over too, as this user has to write the note there.
             user.emplace(QStringList{home.path(), data.path()});
             return user->ok() && QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner);
         },
         [&] {
             QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             user.reset();
         }},
        {"a full disk", ENOSPC,
         [&] {
             // The new tmpfs hides the folder's files, so they are copied out before the mount and
             // back after it. They have to fit in its 1 MiB together with the filler.
             copyFiles(home.path(), saved.path());
             if (!ownMounts || ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=1m") != 0)
                 return false;
             copyFiles(saved.path(), home.path());
             QFile filler(file("filler"));
             if (!filler.open(QIODevice::WriteOnly))
                 return false;
             const QByteArray block(4096, 'x');
             // QFile buffers its writes, so write alone may report success on a full disk; flush
             // brings the failure out. With blocks of 4096 bytes, 1 MiB is full after 256 blocks
             // at most.
             while (filler.write(block) == block.size() && filler.flush()) {
             }
             return true;
         },
         [&] { ::umount2(point.constData(), MNT_DETACH); }},
    };
    const QString startHeading = QStringLiteral("При завершении работы не удастся сохранить файлы:");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded as a failure rather than skipped, so the missing cases show in the result,
        // while the permission case still runs.
        if (!root && c.error != EACCES) {
            ADD_FAILURE() << "a mount of the test's own needs the superuser (as on CI)";
            continue;
        }
        ASSERT_TRUE(c.make()) << std::strerror(errno);
        const QString cause = platform::io::ReasonInRussian(c.error);
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(run);
            ASSERT_EQ(KordoCommands::TakeProgramFolder(home.path(), {QStringLiteral("kordo")}, 100),
                      KordoCommands::TStartDecision::RunHere);
            start();
            const QStringList said = takeWarnings();
            const auto atStart = std::find_if(said.begin(), said.end(),
                                              [&](const QString& t) { return t.startsWith(startHeading); });
            ASSERT_NE(atStart, said.end()) << said.join("\n").toStdString();
            EXPECT_TRUE(atStart->contains("History.hst - " + cause)) << atStart->toStdString();
            // The first run of a case may follow no commanded close at all, or the last one of the
            // case before with another cause, so a note with this cause is required only from the
            // second run on.
            if (run > 0) {
                const auto note = std::find_if(said.begin(), said.end(), [](const QString& t) {
                    return t.startsWith(LastRunNotSavedTitle);
                });
                ASSERT_NE(note, said.end()) << said.join("\n").toStdString();
                EXPECT_TRUE(note->contains("Setup.ini - " + cause)) << note->toStdString();
            }
            frm->CloseWithoutQuestion();
            // takeWarnings emptied the list after the start, so anything here would come from the
            // commanded close.
            EXPECT_TRUE(ui.shown.empty()) << ui.messageTexts().join("\n").toStdString();
            // The note is left (the next run shows it): the error output says not otherwise.
            for (const QString& t : takeWarnings())
                EXPECT_FALSE(t.contains("was not left")) << t.toStdString();
            // The window goes before the folder is released, so the next turn takes the folder and
            // starts as a new run would.
            frm.reset();
            KordoCommands::ReleaseProgramFolder();
        }
        c.undo();
    }
    // The last note, left outside the folder, is shown once by the next start, which takes it.
    ASSERT_EQ(KordoCommands::TakeProgramFolder(home.path(), {QStringLiteral("kordo")}, 100),
              KordoCommands::TStartDecision::RunHere);
    EXPECT_TRUE(KordoCommands::LastRunNote().contains("Setup.ini - "))
        << KordoCommands::LastRunNote().toStdString();
    // Taking the folder has already removed the outside copy, while its text stays available
    // through LastRunNote.
    EXPECT_FALSE(QFileInfo::exists(KordoCommands::NoteOutsideTheFolderPath(home.path())));
    KordoCommands::ReleaseProgramFolder();
    // A null value means the variable was unset before, which differs from set but empty, so it is
    // removed again rather than set to nothing.
    if (dataHomeBefore.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHomeBefore);
}

// A program folder of a long name that cannot be written, closed by a command: the next start's
// note names the folder whole, broken over lines that fit its box.
TEST_F(UserFilesAtStart, TheNoteAfterACommandedCloseNamesALongFolderWhole) {
    QTemporaryDir data; // the user's data folder, which keeps the note the folder cannot
    ASSERT_TRUE(data.isValid());
    const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString folder = home.path() + QStringLiteral("/Программы для работы/Таможенный калькулятор и "
                                                        "справочник по таможенному делу/Кордо");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/NsiGtk")));
    // Only the demonstration data is copied, so the long folder starts without any settings or
    // list files.
    ASSERT_TRUE(QFile::copy(file("Data.001"), folder + QStringLiteral("/Data.001")));
    ASSERT_TRUE(QFile::copy(file("NsiGtk/NsiGtk.sqlite"), folder + QStringLiteral("/NsiGtk/NsiGtk.sqlite")));
    qputenv("KORDO_HOME", QFile::encodeName(folder));
    QString note;
    {
        const KordoTest::AsUnprivilegedUser user({home.path(), data.path()});
        ASSERT_TRUE(user.ok());
        // Only the innermost folder loses its write right; the data folder stays writable for the
        // note.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Two runs are needed: the close of the first leaves the note and the start of the second
        // shows it.
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(KordoCommands::TakeProgramFolder(folder, {QStringLiteral("kordo")}, 100),
                      KordoCommands::TStartDecision::RunHere);
            start();
            const QStringList said = takeWarnings();
            const auto shown = std::find_if(said.begin(), said.end(), [](const QString& t) {
                return t.startsWith(LastRunNotSavedTitle);
            });
            if (shown != said.end())
                note = *shown;
            frm->CloseWithoutQuestion();
            frm.reset();
            KordoCommands::ReleaseProgramFolder();
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (dataHomeBefore.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHomeBefore);
    ASSERT_FALSE(note.isEmpty());
    EXPECT_TRUE(note.contains(QStringLiteral("\r\nSetup.ini - нет прав доступа\r\n"))) << note.toStdString();
    // Taking out the line breaks joins the folder's name again, so this fails if the wrapping
    // dropped, shortened or added a character.
    EXPECT_TRUE(QString(note).remove(QStringLiteral("\r\n")).contains(folder)) << note.toStdString();
    // The title line is left out of the width check by mid(1); every line after it has to fit.
    for (const QString& line : note.split(QStringLiteral("\r\n")).mid(1))
        EXPECT_LE(line.size(), KordoCommands::NoteShownLineChars) << line.toStdString();
}
