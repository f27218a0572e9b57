#include "shell/KordoUpdaterFiles.h"

#include <QFile>
#include <QFileInfo>

namespace KordoUpdaterFiles {

namespace {

QString waiting(const QString& folder, const QString& name) {
    return folder + QStringLiteral("/KordoUp/") + name;
}

// Replaces target by a copy of source; the old target is kept until the copy is complete.
bool copyOver(const QString& source, const QString& target) {
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part))
        return false;
    QFile::remove(target);
    if (QFile::rename(part, target))
        return true;
    QFile::remove(part);
    return false;
}

} // namespace

bool InstallNetUpdaterAtStart(const QString& programFolder) {
    const QString name = QStringLiteral("PKorNetUp.exe");
    const QString source = waiting(programFolder, name);
    if (!QFileInfo(source).isFile())
        return false;
    return copyOver(source, programFolder + QLatin1Char('/') + name);
}

int CopyPKorNetUpToKordoDir(const QString& programFolder,
                            const std::function<bool(const QString& windowClass)>& windowExists) {
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("PKorNetUp.exe"), QStringLiteral("TfrmKorNetUp")},
        {QStringLiteral("PKordoUp.exe"), QStringLiteral("TfrmKordoUp")},
    };
    int installed = 0;
    for (const auto& [name, windowClass] : pairs) {
        const QString source = waiting(programFolder, name);
        if (!QFileInfo(source).isFile())
            continue;
        if (windowExists && windowExists(windowClass))
            continue;
        if (copyOver(source, programFolder + QLatin1Char('/') + name)) {
            QFile::remove(source);
            ++installed;
        }
    }
    return installed;
}

} // namespace KordoUpdaterFiles
