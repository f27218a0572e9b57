#include "authoring/HolderFiles.h"

#include "foundation/ptFileFun.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace HolderFiles {

namespace {

QString writeError(const QString& path, const QString& reason) {
    return QStringLiteral("Ошибка записи файла ") + path + QStringLiteral("!\r\n") + reason;
}

// Opens path for a whole new content and writes the list into it; the caller commits.
bool writeInto(QSaveFile& f, const TStringList& Sl, QString* error) {
    // Unbuffered, so that a short write shows in write()'s count.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = writeError(f.fileName(), f.errorString());
        return false;
    }
    const QByteArray bytes = Sl.SaveToBytes(TextEncoding::Utf8Bom);
    if (f.write(bytes) != bytes.size()) {
        if (error)
            *error = writeError(f.fileName(), f.errorString());
        f.cancelWriting();
        return false;
    }
    return true;
}

bool commit(QSaveFile& f, QString* error) {
    if (f.commit())
        return true;
    if (error)
        *error = writeError(f.fileName(), f.errorString());
    return false;
}

} // namespace

ReadResult LoadList(const QString& path, TStringList& Sl) {
    const QFileInfo info(path);
    if (!info.exists())
        return ReadResult::Missing;
    if (!info.isFile() || info.size() > MaxListFileBytes)
        return ReadResult::Unreadable;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const QByteArray bytes = f.read(MaxListFileBytes + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > MaxListFileBytes)
        return ReadResult::Unreadable;
    Sl.LoadFromBytes(bytes);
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
    if (QFileInfo::exists(path) && !QFileInfo::exists(backupPath)) {
        QFile old(path);
        QString reason;
        if (!old.open(QIODevice::ReadOnly)) {
            reason = old.errorString();
        } else {
            const QByteArray bytes = old.readAll();
            if (old.error() != QFileDevice::NoError)
                reason = old.errorString();
            else if (!ptFileFun::WriteNewFile(backupPath, bytes, &reason) && reason.isEmpty())
                reason = QStringLiteral("?");
        }
        if (!reason.isEmpty()) {
            if (error)
                *error = writeError(backupPath, reason);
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
