#include "shell/KordoUserFiles.h"

#include "foundation/KordoFunHolder.h"
#include "foundation/UGlVar.h"
#include "platform/io/FileErrors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace KordoUserFiles {

namespace {

// Reads the file's lines; noBom is the encoding without a byte-order mark.
ReadResult readList(const QString& path, TextEncoding noBom, TStringList& lines) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ReadResult::Missing;
    if (!info.isFile() || info.size() > kMaxUserFileBytes || !lines.LoadFromFile(path, noBom))
        return ReadResult::Unreadable;
    return ReadResult::Read;
}

QString filesMessage(const QString& heading, const QList<NotSavedFile>& files, const QString& programFolder) {
    const QString nl = QStringLiteral("\r\n");
    QStringList lines;
    bool rights = false;
    for (const NotSavedFile& f : files) {
        lines << NotSavedFileNote(f);
        rights =
            rights || f.unread || f.errorNumber == EACCES || f.errorNumber == EPERM || f.errorNumber == 0;
    }
    const QString tail =
        rights ? QStringLiteral("Проверьте, есть ли права на чтение и запись файлов в каталоге программы ")
               : QStringLiteral("Каталог программы: ");
    return heading + nl + lines.join(nl) + nl + tail + programFolder;
}

bool saveList(const QString& path, const TStringList& sl, TextEncoding enc, int* errorNumber) {
    if (sl.Count() == 0) // no byte-order mark without text
        return TStringList().SaveToFile(path, TextEncoding::Utf8, errorNumber);
    return sl.SaveToFile(path, enc, errorNumber);
}

} // namespace

ReadResult LoadUserList(const QString& path, TStringList& sl) {
    TStringList read;
    const ReadResult result = readList(path, TextEncoding::Ansi1251, read);
    if (result == ReadResult::Read)
        sl = read;
    return result;
}

bool SaveUserList(const QString& path, const TStringList& sl, int* errorNumber) {
    return saveList(path, sl, TextEncoding::Utf8Bom, errorNumber);
}

bool SaveSearchKodList(const QString& path, const TStringList& sl, int* errorNumber) {
    return sl.SaveToFile(path, TextEncoding::Ansi1251, errorNumber);
}

ReadResult LoadMyFoldersIntoHolder(const QString& path, TStringList& slHolder) {
    TStringList lines;
    const ReadResult result = readList(path, TextEncoding::Utf8, lines);
    if (result == ReadResult::Read)
        for (int i = 0; i < lines.Count(); ++i)
            slHolder.Add(lines[i]);
    return result;
}

bool SaveMyFoldersToFile(const QString& path, const TStringList& slHolder, int myFolderNo, int* errorNumber) {
    if (errorNumber)
        *errorNumber = 0;
    if (myFolderNo < 0 || myFolderNo >= slHolder.Count())
        return false;
    TStringList out;
    for (int i = myFolderNo + 1; i < slHolder.Count(); ++i) {
        KordoType::TNodeRec r;
        KordoFun::PrepareSlHolderString(slHolder[i], r);
        if (UGlVar::MyFoldersTag.contains(r.Kind))
            out.Add(slHolder[i]);
    }
    return saveList(path, out, TextEncoding::Utf8Bom, errorNumber);
}

QString NotSavedMessage(const QList<NotSavedFile>& files, const QString& programFolder) {
    return filesMessage(QStringLiteral("При завершении работы не удалось сохранить файлы:"), files,
                        programFolder);
}

QString ChangesNotSavedMessage(const QList<NotSavedFile>& files, const QString& programFolder) {
    return filesMessage(QStringLiteral("Не удалось сохранить изменения в файлах:"), files, programFolder);
}

QString WillNotBeSavedMessage(const QList<NotSavedFile>& files, const QString& programFolder) {
    return filesMessage(QStringLiteral("При завершении работы не удастся сохранить файлы:"), files,
                        programFolder);
}

int FolderWriteError(const QString& folder) {
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return 0;
    return errno != 0 ? errno : EACCES;
}

int FolderSaveError(const QString& folder) {
    if (const int error = FolderWriteError(folder))
        return error;
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kMinFreeBytes)
        return ENOSPC;
    return 0;
}

QString NotSavedFileNote(const NotSavedFile& file) {
    if (file.unread)
        return UnreadFileNote(file.fileName);
    return file.fileName + QStringLiteral(" - ") + platform::io::ReasonInRussian(file.errorNumber);
}

QString UnreadFileNote(const QString& fileName) {
    return fileName + QStringLiteral(" - его не удалось прочитать при запуске, он оставлен без изменений");
}

} // namespace KordoUserFiles
