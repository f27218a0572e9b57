#include "platform/ipc/FileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ipc {

namespace {
QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

FileLock::FileLock(QString path, QString fallbackPath)
    : path_(std::move(path)), fallbackPath_(std::move(fallbackPath)) {}

namespace {
// Takes the lock on an open descriptor without waiting: 0, or the error number.
int lockWithoutWaiting(int fd) {
    int r = 0;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}
} // namespace

FileLock::State FileLock::lockFallback(const QString& why) {
    if (fallbackPath_.isEmpty()) {
        error_ = why;
        return State::Failed;
    }
    const int fd = ::open(QFile::encodeName(fallbackPath_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = QStringLiteral("%1; cannot open %2: %3").arg(why, fallbackPath_, errnoText(errno));
        return State::Failed;
    }
    const int error = lockWithoutWaiting(fd);
    if (error != 0) {
        ::close(fd);
        if (error == EWOULDBLOCK)
            return State::Busy;
        error_ = QStringLiteral("%1; cannot lock %2: %3").arg(why, fallbackPath_, errnoText(error));
        return State::Failed;
    }
    fd_ = fd;
    onFallback_ = true;
    roomReserved_ = false;
    return State::Taken;
}

FileLock::~FileLock() {
    unlock();
}

FileLock::State FileLock::tryLock() {
    if (fd_ >= 0)
        return State::Taken;
    error_.clear();
    const QByteArray name = QFile::encodeName(path_);
    // A folder that takes no new files may still hold the file from an earlier run: a lock
    // works on a file opened for reading too. A pipe in its place is opened without waiting.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return lockFallback(QStringLiteral("cannot open %1: %2").arg(path_, errnoText(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return lockFallback(QStringLiteral("%1 is not a regular file").arg(path_));
    }
    const int error = lockWithoutWaiting(fd);
    if (error != 0) {
        ::close(fd);
        if (error == EWOULDBLOCK)
            return State::Busy;
        return lockFallback(QStringLiteral("cannot lock %1: %2").arg(path_, errnoText(error)));
    }
    fd_ = fd;
    onFallback_ = false;
    // The room for the note, while the disk has it; without it a note may still fit later.
    roomReserved_ = st.st_size >= NoteRoom || ::posix_fallocate(fd_, 0, NoteRoom) == 0;
    return State::Taken;
}

void FileLock::unlock() {
    if (fd_ < 0)
        return;
    ::close(fd_); // closing lets go of the lock
    fd_ = -1;
}

QByteArray FileLock::readNote() const {
    if (fd_ < 0 || onFallback_)
        return {};
    QByteArray buffer(NoteRoom, '\0');
    const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), 0);
    if (n <= 0)
        return {};
    buffer.truncate(n);
    const qsizetype end = buffer.indexOf('\0');
    if (end >= 0)
        buffer.truncate(end);
    return buffer;
}

bool FileLock::writeNote(const QByteArray& note) {
    if (fd_ < 0) {
        error_ = QStringLiteral("the lock %1 is not held").arg(path_);
        return false;
    }
    if (onFallback_) {
        error_ = QStringLiteral("%1 cannot be written: the lock is held on %2").arg(path_, fallbackPath_);
        return false;
    }
    // The note ends at its first zero byte, so what an older, longer note left after it does
    // not count. It lies within the room reserved at the start and takes no new space on the disk.
    QByteArray room = note.left(NoteRoom - 1);
    room.append('\0');
    const qsizetype length = room.size();
    qsizetype done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(fd_, room.constData() + done, length - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = QStringLiteral("cannot write to %1: %2").arg(path_, errnoText(n < 0 ? errno : EIO));
            return false;
        }
        done += n;
    }
    return true;
}

bool FileLock::renew() {
    if (fd_ < 0 || onFallback_) {
        error_ = QStringLiteral("the lock %1 is not held").arg(path_);
        return false;
    }
    // A zero first ends any note it held; that byte is on the disk already.
    if (!writeNote({}))
        return false;
    // The room is kept where it lies: the file is cut to it, not emptied and grown again, so that
    // a full disk does not take it meanwhile.
    if (::ftruncate(fd_, NoteRoom) != 0) {
        error_ =
            QStringLiteral("cannot cut %1 to %2 bytes: %3").arg(path_).arg(NoteRoom).arg(errnoText(errno));
        return false;
    }
    roomReserved_ = ::posix_fallocate(fd_, 0, NoteRoom) == 0;
    static const QByteArray zeros(NoteRoom, '\0');
    for (qsizetype done = 0; done < NoteRoom;) {
        const ssize_t n = ::pwrite(fd_, zeros.constData() + done, NoteRoom - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Without room on the disk: what is left unwritten reads as zeros all the same.
            if (roomReserved_) {
                error_ = QStringLiteral("cannot write to %1: %2").arg(path_, errnoText(n < 0 ? errno : EIO));
                return false;
            }
            break;
        }
        done += n;
    }
    return true;
}

qint64 FileLock::fileSize() const {
    struct stat st {};
    if (fd_ < 0 || onFallback_ || ::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}

} // namespace platform::ipc
