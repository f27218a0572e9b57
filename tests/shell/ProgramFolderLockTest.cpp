// The program folder's lock at start: the note the last run left is shown only when it is the
// program's own and fits a box; anything else in the lock file goes unshown and the file is made
// anew; where the lock file cannot be had, the folder itself is locked, so that two starts on
// it still end as one.

#include "foundation/UComVarEnv.h"
#include "foundation/UserFileStore.h"
#include "platform/ipc/FileLock.h"
#include "shell/KordoCommands.h"
#include "tests/common/TestFiles.h"
#include "tests/common/Unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using KordoCommands::TStartDecision;
using platform::ipc::FileLock;

const QStringList Args = {QStringLiteral("kordo")};

class ProgramFolderLock : public ::testing::Test {
protected:
    void TearDown() override { KordoCommands::ReleaseProgramFolder(); }
    QString lockFile() const { return QDir(folder.path()).filePath(KordoCommands::ProgramLockFileName); }
    // Takes the folder as a start does, with the lock file holding stored; the note shown.
    QString noteAtStart(const QByteArray& stored) {
        KordoCommands::ReleaseProgramFolder();
        EXPECT_TRUE(KordoTest::writeFile(lockFile(), stored));
        EXPECT_EQ(KordoCommands::TakeProgramFolder(folder.path(), Args, 100), TStartDecision::RunHere);
        return KordoCommands::LastRunNote();
    }
    QTemporaryDir folder;
};

TEST_F(ProgramFolderLock, OnlyANoteOfTheProgramsOwnIsShownAndAnythingElseIsMadeAnew) {
    const QString own = QStringLiteral("При завершении работы не удалось сохранить файлы:\r\nSetup.ini - на "
                                       "диске нет места\r\nКаталог программы: /home/u/Кордо");
    QByteArray binary;
    for (int i = 0; i < 3500; ++i)
        binary += char((i * 37 + 11) % 256);
    const struct {
        const char* name;
        QByteArray stored;
        QString shown;
    } cases[] = {
        {"the program's own", KordoCommands::EncodeNote(own), own},
        {"text without the mark", own.toUtf8(), {}},
        {"binary", binary, {}},
        {"the mark and bytes that are not UTF-8", KordoCommands::NoteMark + "Setup.ini \xFF\xFE\xC0", {}},
        {"the mark and control characters", KordoCommands::NoteMark + "Setup.ini\x1B[2J\x07", {}},
        {"another program's mark", "Kordo note 2\n" + own.toUtf8(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteAtStart(c.stored), c.shown);
        // Read once: the next start finds nothing, and the file keeps the note's room.
        EXPECT_EQ(noteAtStart(KordoTest::readFile(lockFile())), QString());
        EXPECT_GE(QFileInfo(lockFile()).size(), FileLock::NoteRoom);
        if (c.shown.isEmpty()) { // made anew: nothing of what it held is left
            EXPECT_EQ(KordoTest::readFile(lockFile()).count('\0'), QFileInfo(lockFile()).size());
        }
    }
}

TEST_F(ProgramFolderLock, ALongNoteIsCutToFitAScreenAndSaysSo) {
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("Файл%1.txt - на диске нет места").arg(i);
    lines[3] = QString(500, QChar(0x0416));
    ASSERT_TRUE(KordoCommands::TakeProgramFolder(folder.path(), Args, 100) == TStartDecision::RunHere);
    ASSERT_TRUE(KordoCommands::LeaveNoteForNextRun(lines.join("\r\n")));
    KordoCommands::ReleaseProgramFolder();
    ASSERT_EQ(KordoCommands::TakeProgramFolder(folder.path(), Args, 100), TStartDecision::RunHere);
    const QStringList shown = KordoCommands::LastRunNote().split("\r\n");
    ASSERT_EQ(shown.size(), KordoCommands::NoteShownLines + 1);
    EXPECT_EQ(shown.last(), KordoCommands::NoteCutRemark);
    EXPECT_EQ(shown[0], lines[0]);
    EXPECT_EQ(shown[3].size(), KordoCommands::NoteShownLineChars);
    for (const QString& line : shown)
        EXPECT_LE(line.size(), KordoCommands::NoteShownLineChars);
    // A short one is shown whole.
    EXPECT_EQ(KordoCommands::NoteAsShown("a\r\nb"), "a\r\nb");
}

// Whatever its line ends, a note shows its first lines, one to a line, and the lock file is back
// at the room kept for the note once it has been read, however large it was.
TEST_F(ProgramFolderLock, ANoteShowsSixteenLinesWhateverItsLineEndsAndTheFileIsMadeAnew) {
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Строка записи %1").arg(i);
    QStringList expected = lines.mid(0, KordoCommands::NoteShownLines);
    expected << KordoCommands::NoteCutRemark;
    for (const char* end : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        EXPECT_EQ(noteAtStart(KordoCommands::NoteMark + lines.join(QLatin1StringView(end)).toUtf8()),
                  expected.join("\r\n"));
        EXPECT_EQ(QFileInfo(lockFile()).size(), FileLock::NoteRoom);
    }
    // The mark and 10 MB: shown cut, and the file is back at its room, holding nothing.
    const QByteArray large = KordoCommands::NoteMark + QByteArray(10 * 1024 * 1024, 'a');
    EXPECT_FALSE(noteAtStart(large).isEmpty());
    EXPECT_EQ(QFileInfo(lockFile()).size(), FileLock::NoteRoom);
    EXPECT_EQ(KordoTest::readFile(lockFile()), QByteArray(FileLock::NoteRoom, '\0'));
    // Zeros beyond the room are cut too.
    EXPECT_EQ(noteAtStart(QByteArray(1024 * 1024, '\0')), QString());
    EXPECT_EQ(QFileInfo(lockFile()).size(), FileLock::NoteRoom);
}

// The exit's note names the program folder last, after the files it could not write. However long
// the folder (up to the longest a program folder may be) and however many files, the next start
// shows the folder whole, broken over lines that fit the box; the files give way to it, the heading
// and the advice stay, and the note keeps to the lines of a box.
TEST_F(ProgramFolderLock, TheExitNoteShowsTheFolderWholeAndListsFewerFilesForIt) {
    // Names of 39 characters and a "/" up to the longest program folder.
    QString longest = folder.path();
    while (longest.size() + 42 <= UComVar::MaxProgramFolderBytes)
        longest += QLatin1Char('/') + QString(39, QLatin1Char('a' + longest.size() % 26));
    longest +=
        QLatin1Char('/') + QString(UComVar::MaxProgramFolderBytes - longest.size() - 1, QLatin1Char('z'));
    const QString folders[] = {
        folder.path(),
        folder.path() + QStringLiteral("/Программы для работы/Таможенный калькулятор и справочник/Кордо"),
        folder.path() + QLatin1Char('/') + QString(200, QLatin1Char('k')), // one name, no "/" to break at
        longest,
    };
    const QList<UserFileStore::TNotSavedFile> one = {{QStringLiteral("Setup.ini"), EACCES, false}};
    QList<UserFileStore::TNotSavedFile> six = one;
    for (const char* name : {"Forms.ini", "BookMark.bkm", "MyFolder.slf", "History.hst", "SearchKod.txt"})
        six << UserFileStore::TNotSavedFile{QString::fromLatin1(name), EACCES, false};
    const QString heading = QStringLiteral("При завершении работы не удалось сохранить файлы:");
    const QString advice =
        QStringLiteral("Проверьте, есть ли права на чтение и запись файлов в каталоге программы");
    for (const QString& programFolder : folders) {
        ASSERT_LE(QFile::encodeName(programFolder).size(), UComVar::MaxProgramFolderBytes);
        ASSERT_TRUE(QDir().mkpath(programFolder));
        for (const auto& files : {one, six}) {
            SCOPED_TRACE(QStringLiteral("%1 files, %2").arg(files.size()).arg(programFolder).toStdString());
            ASSERT_EQ(KordoCommands::TakeProgramFolder(programFolder, Args, 100), TStartDecision::RunHere);
            ASSERT_TRUE(
                KordoCommands::LeaveNoteForNextRun(UserFileStore::NotSavedMessage(files, programFolder)));
            KordoCommands::ReleaseProgramFolder();
            ASSERT_EQ(KordoCommands::TakeProgramFolder(programFolder, Args, 100), TStartDecision::RunHere);
            const QString note = KordoCommands::LastRunNote();
            KordoCommands::ReleaseProgramFolder();
            const QStringList lines = note.split(QStringLiteral("\r\n"));
            for (const QString& line : lines)
                EXPECT_LE(line.size(), KordoCommands::NoteShownLineChars) << line.toStdString();
            EXPECT_LE(lines.size(), KordoCommands::NoteShownLines + 1) << note.toStdString();
            EXPECT_EQ(lines.value(0), heading);
            EXPECT_EQ(lines.value(1), QStringLiteral("Setup.ini - нет прав доступа"));
            // Broken over lines, nothing of the folder is left out.
            EXPECT_TRUE(QString(note).remove(QStringLiteral("\r\n")).contains(programFolder))
                << note.toStdString();
            EXPECT_TRUE(QString(note).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).contains(advice))
                << note.toStdString();
            // The files that gave way are said to be left out.
            const bool allListed = note.contains(QStringLiteral("SearchKod.txt - ")) || files.size() == 1;
            EXPECT_EQ(lines.last() == KordoCommands::NoteCutRemark, !allListed) << note.toStdString();
        }
    }
}

// A lock file that cannot be had: the folder itself is locked, once.
TEST_F(ProgramFolderLock, WhereTheLockFileCannotBeHadTheFolderIsLocked) {
    const QString elsewhere = QDir(folder.path()).filePath("elsewhere");
    ASSERT_TRUE(KordoTest::writeFile(elsewhere, "x"));
    const struct {
        const char* name;
        std::function<bool(const QString& path)> make;
    } places[] = {
        {"a directory", [](const QString& p) { return QDir().mkdir(p); }},
        {"a link to a file", [&](const QString& p) { return QFile::link(elsewhere, p); }},
        {"a dangling link", [](const QString& p) { return QFile::link(p + ".none", p); }},
        {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        QTemporaryDir dir;
        const QString lock = QDir(dir.path()).filePath(KordoCommands::ProgramLockFileName);
        ASSERT_TRUE(place.make(lock));
        EXPECT_EQ(KordoCommands::TakeProgramFolder(dir.path(), Args, 100), TStartDecision::RunHere);
        EXPECT_EQ(KordoCommands::FolderNotLockedMessage(), QString());
        // A second start of the folder finds it held.
        FileLock second(lock, dir.path());
        EXPECT_EQ(second.tryLock(), FileLock::State::Busy);
        EXPECT_FALSE(KordoCommands::LeaveNoteForNextRun("x"));
        KordoCommands::ReleaseProgramFolder();
        EXPECT_EQ(second.tryLock(), FileLock::State::Taken);
        EXPECT_TRUE(second.onFallback());
    }
}

TEST_F(ProgramFolderLock, TwoStartsOnAReadOnlyFolderEndAsOne) {
    const KordoTest::AsUnprivilegedUser user({folder.path()});
    ASSERT_TRUE(user.ok());
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(KordoCommands::TakeProgramFolder(folder.path(), Args, 100), TStartDecision::RunHere);
    EXPECT_EQ(KordoCommands::FolderNotLockedMessage(), QString());
    FileLock second(lockFile(), folder.path());
    EXPECT_EQ(second.tryLock(), FileLock::State::Busy);
    KordoCommands::ReleaseProgramFolder();
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// No lock at all (the folder cannot be opened): the start runs and the user is told, in Russian.
TEST_F(ProgramFolderLock, WhereNoLockCanBeHadTheUserIsTold) {
    const QString none = QDir(folder.path()).filePath("none");
    EXPECT_EQ(KordoCommands::TakeProgramFolder(none, Args, 100), TStartDecision::RunHere);
    const QString message = KordoCommands::FolderNotLockedMessage();
    EXPECT_TRUE(message.startsWith("Каталог программы не удалось занять")) << message.toStdString();
    EXPECT_TRUE(message.contains(none)) << message.toStdString();
    KordoCommands::ReleaseProgramFolder();
    EXPECT_EQ(KordoCommands::FolderNotLockedMessage(), QString());
}

// A disk full before the start: the start learns that the session's files cannot be saved, the
// lock says it has no room for its note, and a close that needs the note says why it is missing.
// Run in a child process with a small disk of its own (a memory file system in a mount namespace
// of the child's own), filled before the folder is taken; the child's exit status is the first
// check that failed.
TEST(FullDisk, IsSaidAtStartAndTheLockKnowsItHasNoRoom) {
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    const QByteArray point = QFile::encodeName(mountPoint.path());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int flags = ::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (::unshare(flags) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(10);
        const QString folder = QString::fromLocal8Bit(point);
        if (UserFileStore::FolderSaveError(folder) != ENOSPC)
            ::_exit(11);
        // Filled to the last byte.
        const int fd = ::open((point + "/filler").constData(), O_WRONLY | O_CREAT, 0644);
        const char block[1024] = {};
        while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
        }
        ::close(fd);
        if (KordoCommands::TakeProgramFolder(folder, Args, 100) != TStartDecision::RunHere)
            ::_exit(12);
        if (!KordoCommands::FolderNotLockedMessage().isEmpty())
            ::_exit(13);
        FileLock probe(QDir(folder).filePath(KordoCommands::ProgramLockFileName), folder);
        if (probe.tryLock() != FileLock::State::Busy)
            ::_exit(14);
        static QString said;
        qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { said += text; });
        if (KordoCommands::LeaveNoteForNextRun(QStringLiteral("Setup.ini - на диске нет места") +
                                               QString(3000, QLatin1Char('x'))) ||
            !said.contains(QStringLiteral("the disk had no room for it when the program started")))
            ::_exit(15);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no small disk could be made; 11: the full disk was not "
                                         "said; 12-14: the folder was not taken; 15: the close did not say "
                                         "why its note is missing";
    // The message at start names each file with the cause.
    EXPECT_EQ(UserFileStore::NotSavedFileNote({QStringLiteral("Setup.ini"), ENOSPC, false}),
              QStringLiteral("Setup.ini - на диске нет места"));
}

} // namespace
