/*
 * Holds one temporary directory in a function-local static, which the first Folder or FilePath
 * call fills and RemoveAll empties, so a later call makes a fresh folder.
 */
#include "foundation/KordoTempFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace KordoTempFiles {

namespace {
std::unique_ptr<QTemporaryDir>& dir() {
    static std::unique_ptr<QTemporaryDir> d;
    return d;
}
} // namespace

QString Folder() {
    auto& d = dir();
    if (!d) {
        d = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kordo-XXXXXX"));
        d->setAutoRemove(true);
    }
    // A failed creation stays in the holder too, so later calls return the empty string without
    // another try until RemoveAll.
    return d->isValid() ? d->path() : QString();
}

QString FilePath(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QStringLiteral(".") || name == QStringLiteral(".."))
        return {};
    const QString folder = Folder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

bool RemoveAll() {
    auto& d = dir();
    if (!d)
        return true;
    const bool ok = !d->isValid() || d->remove();
    d.reset();
    return ok;
}

} // namespace KordoTempFiles
