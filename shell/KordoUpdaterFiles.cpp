/*
 * Replaces updater programs in the program folder with the copies waiting in its subfolder. The
 * start step makes no window check and keeps the waiting copy, so the exit step finds it again,
 * and removes it once it has been installed.
 */
#include "shell/KordoUpdaterFiles.h"

#include "foundation/ptFileFun.h"

#include <QFile>
#include <QFileInfo>

namespace KordoUpdaterFiles {

namespace {

QString waiting(const QString& folder, const QString& name) {
    return folder + QStringLiteral("/KordoUp/") + name;
}

// Replaces target by a copy of source; the old target stays whole until the copy is complete.
bool copyOver(const QString& source, const QString& target) {
    return ptFileFun::CopyFileOver(source, target);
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
        // A program skipped here keeps its waiting copy for a later call. Without a lookup
        // function the copy is tried straight away.
        if (windowExists && windowExists(windowClass))
            continue;
        if (copyOver(source, programFolder + QLatin1Char('/') + name)) {
            // The count follows the copy, not the removal: a waiting file that cannot be deleted
            // still counts and is installed again next time.
            QFile::remove(source);
            ++installed;
        }
    }
    return installed;
}

} // namespace KordoUpdaterFiles
