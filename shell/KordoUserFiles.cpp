#include "shell/KordoUserFiles.h"

#include "foundation/KordoFunHolder.h"
#include "foundation/UGlVar.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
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

QString filesMessage(const QString& heading, const QStringList& files, const QString& programFolder) {
    const QString nl = QStringLiteral("\r\n");
    return heading + nl + files.join(nl) + nl +
           QStringLiteral("Проверьте, есть ли права на чтение и запись файлов в каталоге программы ") +
           programFolder;
}

bool saveList(const QString& path, const TStringList& sl, TextEncoding enc) {
    if (sl.Count() == 0) // no byte-order mark without text
        return TStringList().SaveToFile(path, TextEncoding::Utf8);
    return sl.SaveToFile(path, enc);
}

} // namespace

ReadResult LoadUserList(const QString& path, TStringList& sl) {
    TStringList read;
    const ReadResult result = readList(path, TextEncoding::Ansi1251, read);
    if (result == ReadResult::Read)
        sl = read;
    return result;
}

bool SaveUserList(const QString& path, const TStringList& sl) {
    return saveList(path, sl, TextEncoding::Utf8Bom);
}

bool SaveSearchKodList(const QString& path, const TStringList& sl) {
    return sl.SaveToFile(path, TextEncoding::Ansi1251);
}

ReadResult LoadMyFoldersIntoHolder(const QString& path, TStringList& slHolder) {
    TStringList lines;
    const ReadResult result = readList(path, TextEncoding::Utf8, lines);
    if (result == ReadResult::Read)
        for (int i = 0; i < lines.Count(); ++i)
            slHolder.Add(lines[i]);
    return result;
}

bool SaveMyFoldersToFile(const QString& path, const TStringList& slHolder, int myFolderNo) {
    if (myFolderNo < 0 || myFolderNo >= slHolder.Count())
        return false;
    TStringList out;
    for (int i = myFolderNo + 1; i < slHolder.Count(); ++i) {
        KordoType::TNodeRec r;
        KordoFun::PrepareSlHolderString(slHolder[i], r);
        if (UGlVar::MyFoldersTag.contains(r.Kind))
            out.Add(slHolder[i]);
    }
    return saveList(path, out, TextEncoding::Utf8Bom);
}

QString NotSavedMessage(const QStringList& files, const QString& programFolder) {
    return filesMessage(QStringLiteral("При завершении работы не удалось сохранить файлы:"), files,
                        programFolder);
}

QString WillNotBeSavedMessage(const QStringList& files, const QString& programFolder) {
    return filesMessage(QStringLiteral("При завершении работы не удастся сохранить файлы:"), files,
                        programFolder);
}

bool FolderWritable(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString UnreadFileNote(const QString& fileName) {
    return fileName + QStringLiteral(" - его не удалось прочитать при запуске, он оставлен без изменений");
}

} // namespace KordoUserFiles
