/*
 * Moves whole lists between memory and disk as one byte array per file. A save has two steps,
 * writeInto filling a temporary file and commit putting it in place of the target, so a failure in
 * the first leaves the old file untouched. The backup variant does its copying between these two
 * steps. After a failing call errno is taken before the message is built and travels with Qt's own
 * text.
 */
#include "authoring/HolderFiles.h"

#include "foundation/ptFileFun.h"
#include "platform/io/BoundedRead.h"
#include "platform/io/FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace HolderFiles {

namespace {

QString writeError(const QString& path, int errorNumber, const QString& systemText) {
    return platform::io::FileFailureMessage(QStringLiteral("Ошибка записи файла ") + path + QLatin1Char('!'),
                                            errorNumber, systemText);
}

// Opens path for a whole new content and writes the list into it; the caller commits.
bool writeInto(QSaveFile& f, const TStringList& Sl, QString* error) {
    // Unbuffered, so that a short write shows in write()'s count.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Copied at once, because building the message can make system calls that overwrite errno.
        const int err = errno;
        if (error)
            *error = writeError(f.fileName(), err, f.errorString());
        return false;
    }
    const QByteArray bytes = Sl.SaveToBytes(TextEncoding::Utf8Bom);
    // A short count and the -1 of an error both differ from the size, so a partly written list is
    // never committed.
    if (f.write(bytes) != bytes.size()) {
        const int err = errno;
        if (error)
            *error = writeError(f.fileName(), err, f.errorString());
        f.cancelWriting();
        return false;
    }
    return true;
}

bool commit(QSaveFile& f, QString* error) {
    // Cleared first, so that a failure that sets no errno is not reported with a number left from
    // an earlier call.
    errno = 0;
    if (f.commit())
        return true;
    const int err = errno;
    if (error)
        *error = writeError(f.fileName(), err, f.errorString());
    return false;
}

} // namespace

ReadResult LoadList(const QString& path, TStringList& Sl) {
    const QFileInfo info(path);
    if (!info.exists())
        return ReadResult::Missing;
    // A folder is refused here too; a file of exactly MaxListFileBytes still passes.
    if (!info.isFile() || info.size() > MaxListFileBytes)
        return ReadResult::Unreadable;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    QByteArray bytes;
    // The limit applies again while reading, as the file may have grown since its size was taken.
    // Sl is not touched before this succeeds.
    if (platform::io::ReadAtMost(f, MaxListFileBytes, bytes) != platform::io::ReadOutcome::Read)
        return ReadResult::Unreadable;
    Sl.LoadFromBytes(bytes, TextEncoding::Utf8Or1251);
    return ReadResult::Read;
}

bool SaveList(const QString& path, const TStringList& Sl, QString* error) {
    QSaveFile f(path);
    return writeInto(f, Sl, error) && commit(f, error);
}

bool SaveListWithBackup(const QString& path, const QString& backupPath, const TStringList& Sl,
                        QString* error) {
    QSaveFile f(path);
    if (!writeInto(f, Sl, error))
        return false;
    // A first save has no old file to keep. With a backup of that name present, the copying is
    // skipped and the save goes on.
    if (QFileInfo::exists(path) && !QFileInfo::exists(backupPath)) {
        QFile old(path);
        QString message;
        errno = 0;
        if (!old.open(QIODevice::ReadOnly)) {
            const int err = errno;
            message = platform::io::FileFailureMessage(QStringLiteral("Не удалось прочитать файл ") + path +
                                                           QStringLiteral(" для резервной копии!"),
                                                       err, old.errorString());
        } else {
            const QByteArray bytes = old.readAll();
            const int err = errno;
            // readAll also returns an array when reading breaks off, so only error() tells a
            // complete copy from a cut one.
            if (old.error() != QFileDevice::NoError)
                message = platform::io::FileFailureMessage(QStringLiteral("Не удалось прочитать файл ") +
                                                               path + QStringLiteral(" для резервной копии!"),
                                                           err, old.errorString());
            else if (!ptFileFun::WriteNewFile(backupPath, bytes, &message) && message.isEmpty())
                message = writeError(backupPath, 0, {});
        }
        // The text doubles as the failure flag, which is why a failed WriteNewFile without a
        // message gets a substitute above.
        if (!message.isEmpty()) {
            if (error)
                *error = message;
            f.cancelWriting();
            return false;
        }
    }
    return commit(f, error);
}

QString ReadFailureMessage(ReadResult result, const QString& path) {
    if (result == ReadResult::Missing)
        return QStringLiteral("Файл ") + path + QStringLiteral(" не найден!");
    if (result == ReadResult::Unreadable)
        return QStringLiteral("Файл ") + path + QStringLiteral(" не удалось прочитать!");
    return {};
}

} // namespace HolderFiles
