#pragma once
// Writing the whole new content of a file through a temporary file and a rename, telling why it
// failed. Inline, so that the other platform layers use it without linking this one.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cerrno>

namespace platform::io {

// Replaces path with bytes only when all of them are written. 0 when done, else the system's
// error number of the failure (ENOSPC, EFBIG, EROFS, EACCES, ...; EIO when the system gave none).
inline int SaveWholeFile(const QString& path, const QByteArray& bytes) {
    const auto failure = [] { return errno != 0 ? errno : EIO; };
    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that a short write shows in write()'s count instead of passing unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure();
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = failure();
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return failure();
    return 0;
}

} // namespace platform::io
