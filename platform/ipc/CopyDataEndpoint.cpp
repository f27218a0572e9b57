/*
 * Works out the socket path for a window class, so that sender and receiver arrive at the same one
 * from the name alone. The folder is the override or else the default, and either must pass the
 * privacy check before the user id and the escaped class name are added. The override is shared by
 * the whole process under a mutex and read afresh on each call, so changing it between listening
 * and sending separates the two sides.
 */
#include "platform/ipc/CopyDataEndpoint.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::ipc {

namespace {
QMutex folderMutex;
QString folderOverride;

// A folder is private when it is a real directory (not a link), owned by us, closed to others.
bool isPrivateFolder(const QString& path, QString* why) {
    struct stat st {};
    // lstat() examines a link itself, where stat() would follow it and report the directory behind
    // it.
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0) {
        *why = QStringLiteral("the folder %1 does not exist").arg(path);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    if (st.st_uid != ::getuid()) {
        *why = QStringLiteral("the folder %1 belongs to another user").arg(path);
        return false;
    }
    // The mask covers all group and other bits: 0700 passes, while 0750 leaves 050 and fails.
    if ((st.st_mode & 077) != 0) {
        *why = QStringLiteral("the folder %1 is open to other users").arg(path);
        return false;
    }
    return true;
}

QString defaultFolder(QString* why) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString ignored;
    if (!runtime.isEmpty() && isPrivateFolder(runtime, &ignored))
        return runtime;

    const QString own = QDir::tempPath() + QStringLiteral("/kordo-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(own);
    // A folder that is already there is no failure, but mkdir() leaves its owner and mode as they
    // were, so the check below decides for old and new alike.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *why = QStringLiteral("cannot create the folder %1").arg(own);
        return {};
    }
    return isPrivateFolder(own, why) ? own : QString();
}

// Works on UTF-8 bytes: "/" becomes "%2F" and cannot add a path level, and "%" becomes "%25",
// which keeps different names apart.
QString safeName(const QString& className) {
    QString out;
    for (const char c : className.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
            u == '-' || u == '.')
            out += QChar(u);
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QChar('0')).toUpper();
    }
    return out;
}
} // namespace

void setSocketFolder(const QString& folder) {
    QMutexLocker lock(&folderMutex);
    folderOverride = folder;
}

QString endpointPath(const QString& className, QString* error) {
    QString why;
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return QString();
    };
    if (className.isEmpty())
        return fail(QStringLiteral("no window class name given"));

    QString folder;
    {
        QMutexLocker lock(&folderMutex);
        folder = folderOverride;
    }
    // An override that fails the check is not replaced by the default; the call fails with the
    // reason.
    if (folder.isEmpty())
        folder = defaultFolder(&why);
    else if (!isPrivateFolder(folder, &why))
        folder.clear();
    if (folder.isEmpty())
        return fail(why);

    const QString path = folder + QStringLiteral("/kordo-%1-").arg(::getuid()) + safeName(className);
    // Counted in encoded bytes, not characters; a path that fills sun_path exactly is refused, as
    // its closing zero would not fit.
    if (QFile::encodeName(path).size() >= static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)))
        return fail(QStringLiteral("the socket path %1 is too long").arg(path));
    return path;
}

} // namespace platform::ipc
