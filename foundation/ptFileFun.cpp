#include "foundation/ptFileFun.h"

#include "foundation/TStringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

namespace ptFileFun {

QString GetFileNameWOExternal(const QString& path) {
    const qsizetype dot = path.indexOf(u'.');
    if (dot >= 0)
        return path.left(dot);
    const qsizetype sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(sep + 1);
}

int StringToFile(const QString& s, const QString& fileName) {
    if (s.isEmpty())
        return 0;
    const QByteArray bytes = Ansi::Encode1251(s);
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return 0;
    }
    return f.commit() ? static_cast<int>(bytes.size()) : 0;
}

QString GetRandomFileName() {
    return QString::number(QRandomGenerator::global()->bounded(99999));
}

int DeleteFilesByMask(const QString& folder, const QString& mask) {
    if (folder.isEmpty() || mask.isEmpty())
        return 0;
    QString path = folder;
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    const QDir dir(path);
    if (!dir.exists())
        return 0;
    const QFileInfoList entries =
        dir.entryInfoList({mask}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int deleted = 0;
    for (const QFileInfo& fi : entries) {
        if (fi.isDir())
            continue; // folders (and links to folders) stay, whatever their names
        if (QFile::remove(fi.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

} // namespace ptFileFun
