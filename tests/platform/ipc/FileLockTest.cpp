// The lock a program holds on a file of its folder: one holder at a time, free again when the
// holder lets go, and the note it keeps for the next holder.

#include "platform/ipc/FileLock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using platform::ipc::FileLock;

TEST(FileLock, OneHolderAtATimeAndFreeAgainWhenLetGo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Kordo.lock");
    // Both are in one process, so the lock has to belong to the object; one held by the process as
    // a whole would let the second in.
    FileLock first(path), second(path);
    EXPECT_EQ(first.tryLock(), FileLock::State::Taken);
    // Taking it again is not counted: the single unlock() below frees it for the second object.
    EXPECT_EQ(first.tryLock(), FileLock::State::Taken); // again while held
    EXPECT_EQ(second.tryLock(), FileLock::State::Busy);
    EXPECT_FALSE(second.isLocked());
    first.unlock();
    EXPECT_EQ(second.tryLock(), FileLock::State::Taken);
    {
        FileLock third(path);
        EXPECT_EQ(third.tryLock(), FileLock::State::Busy);
    }
    second.unlock();
    FileLock fourth(path);
    EXPECT_EQ(fourth.tryLock(), FileLock::State::Taken);
}

TEST(FileLock, NoteGoesToTheNextHolderAndAShorterOneLeavesNoTail) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Kordo.lock");
    // An empty read means that the note comes back as written. The order matters: the short note
    // and the empty one follow a longer one in the same file, so left-over bytes would show.
    const struct {
        QByteArray write;
        QByteArray read;
    } cases[] = {
        {"Setup.ini - на диске нет места\r\nHistory.hst - на диске нет места", {}},
        {"короче", {}},
        {{}, {}},
        {QByteArray(FileLock::NoteRoom + 10, 'x'), QByteArray(FileLock::NoteRoom - 1, 'x')},
    };
    for (const auto& c : cases) {
        const QByteArray expected = c.read.isEmpty() ? c.write : c.read;
        {
            // The inner scope ends the hold, so that next can take the lock and read.
            FileLock lock(path);
            ASSERT_EQ(lock.tryLock(), FileLock::State::Taken);
            EXPECT_TRUE(lock.writeNote(c.write)) << lock.errorString().toStdString();
        }
        FileLock next(path);
        ASSERT_EQ(next.tryLock(), FileLock::State::Taken);
        EXPECT_EQ(next.readNote(), expected);
        // The file keeps its full room even for an empty note. Of a note of NoteRoom + 10 bytes,
        // NoteRoom - 1 come back.
        EXPECT_GE(QFileInfo(path).size(), FileLock::NoteRoom);
    }
    // Without tryLock() a note can be neither read nor written, though the lock is free by now.
    FileLock notHeld(path);
    EXPECT_TRUE(notHeld.readNote().isEmpty());
    EXPECT_FALSE(notHeld.writeNote("x"));
}

TEST(FileLock, AFolderThatTakesNoFilesIsAFailureNotABusyLock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileLock missing(dir.filePath("no/such/folder/Kordo.lock"));
    EXPECT_EQ(missing.tryLock(), FileLock::State::Failed);
    EXPECT_FALSE(missing.errorString().isEmpty());

    // A directory stands where the lock file should be: the path exists but cannot be opened as a
    // file, and that must not look like another holder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Kordo.lock")); // not a file
    FileLock folder(dir.filePath("Kordo.lock"));
    EXPECT_EQ(folder.tryLock(), FileLock::State::Failed);
}

} // namespace
