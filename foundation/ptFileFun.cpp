/*
 * Cuts names out of paths and writes, copies and deletes files. WriteNewFile and CopyFileOver
 * share one scheme: the bytes go to a temporary file in the destination's folder, its size is
 * checked, its permissions are set, and only then does it get the final name. Up to that last step
 * a failure leaves the destination untouched, and the temporary object removes its own file.
 * Failures travel as false plus a message built from errno, so errno has to survive from the
 * failed call to the message.
 */
#include "foundation/ptFileFun.h"

#include "foundation/TStringList.h"
#include "platform/io/FileErrors.h"
#include "platform/io/WholeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <algorithm>

namespace ptFileFun {

QString GetFileNameWOExternal(const QString& path) {
    // Folders before the dot stay in the result: "a/b.tar.gz" gives "a/b", whereas "a/b" has no
    // dot and gives "b".
    const qsizetype dot = path.indexOf(u'.');
    if (dot >= 0)
        return path.left(dot);
    // With neither separator both searches give -1, and the whole text is returned.
    const qsizetype sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(sep + 1);
}

int StringToFile(const QString& s, const QString& fileName) {
    if (s.isEmpty())
        return 0;
    const QByteArray bytes = Ansi::Encode1251(s);
    return platform::io::SaveWholeFile(fileName, bytes) == 0 ? static_cast<int>(bytes.size()) : 0;
}

QString GetRandomFileName() {
    return QString::number(QRandomGenerator::global()->bounded(99999));
}

namespace {

// Returns false in every case, so that a failing step can store its message and leave in one
// statement.
bool failWith(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// The message for a failed step: the lead that names the file, the reason of the error number
// as the failed call left it, and the system's own text.
QString failure(const QString& lead, const QString& systemText) {
    // Read first, before building the message can change it.
    const int err = errno;
    return platform::io::FileFailureMessage(lead, err, systemText);
}

// For "/d/a.txt" this gives "/d/.a.txt-XXXXXX", whose X's QTemporaryFile replaces. The same folder
// matters: hard links and renames do not work across file systems.
QString temporaryTemplateFor(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral("-XXXXXX");
}

} // namespace

bool WriteNewFile(const QString& path, const QByteArray& bytes, QString* error) {
    QTemporaryFile temp(temporaryTemplateFor(path));
    // Clears a number left by some earlier call, which would otherwise be reported if open fails
    // without setting one.
    errno = 0;
    if (!temp.open())
        return failWith(error,
                        failure(QStringLiteral("Не удалось создать временный файл рядом с файлом ") + path,
                                temp.errorString()));
    // The size on disk tells a short write, which a buffered write does not always report.
    if (temp.write(bytes) != bytes.size() || !temp.flush() || temp.size() != bytes.size())
        return failWith(error, failure(QStringLiteral("Не удалось записать файл ") + temp.fileName(),
                                       temp.errorString()));
    // QTemporaryFile creates its file for the owner alone. The wider permissions are set before
    // the final name exists, so the file does not appear under it with the narrow ones.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    temp.close();
    // A hard link takes the name only when it is free; the temporary name goes with the object.
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(path);
    // Unlike a rename, link fails with EEXIST when the name is taken, so the check and the
    // creation are one step. That error does not enter the branch below and goes straight to the
    // failure message.
    int rc = ::link(from.constData(), to.constData());
    if (rc != 0 && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)) {
        // A file system without hard links: the name is taken by a rename when it is free.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            // rc is still not 0 here, so this number leads to the same message that a refused link
            // would give. The link test above is needed because exists() follows links and answers
            // false for one whose target is gone.
            errno = EEXIST;
        } else {
            // After the rename the temporary name is gone and the file belongs to the caller,
            // hence automatic removal is switched off.
            rc = std::rename(from.constData(), to.constData());
            if (rc == 0)
                temp.setAutoRemove(false);
        }
    }
    if (rc != 0)
        return failWith(error, failure(QStringLiteral("Не удалось создать файл ") + path,
                                       QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

bool CopyFileOver(const QString& source, const QString& target, QString* error) {
    auto fail = [error](const QString& lead, const QString& systemText) {
        return failWith(error, failure(lead, systemText));
    };
    QFile in(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Не удалось прочитать файл ") + source, in.errorString());
    QTemporaryFile temp(temporaryTemplateFor(target));
    if (!temp.open())
        return fail(QStringLiteral("Не удалось создать временный файл рядом с файлом ") + target,
                    temp.errorString());
    // Parts of 1 MiB keep memory use flat: a file of 2.5 MiB passes in three parts.
    constexpr qint64 Chunk = 1 << 20;
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray part = in.read(Chunk);
        // Checked before writing, since a failed read may return an empty part, which would be
        // written without complaint.
        if (in.error() != QFileDevice::NoError)
            return fail(QStringLiteral("Не удалось прочитать файл ") + source, in.errorString());
        if (temp.write(part) != part.size())
            return fail(QStringLiteral("Не удалось записать файл ") + temp.fileName(), temp.errorString());
        copied += part.size();
    }
    if (!temp.flush() || temp.size() != copied)
        return fail(QStringLiteral("Не удалось записать файл ") + temp.fileName(), temp.errorString());
    // Set while the copy still has its temporary name, so target changes content and permissions
    // together.
    temp.setPermissions(in.permissions());
    temp.close();
    // Replaces target in one step; all earlier returns leave it as it was.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0)
        return fail(QStringLiteral("Не удалось заменить файл ") + target,
                    QString::fromLocal8Bit(std::strerror(errno)));
    temp.setAutoRemove(false);
    return true;
}

int DeleteFilesByMask(const QString& folder, const QString& mask) {
    if (folder.isEmpty() || mask.isEmpty())
        return 0;
    QString path = folder;
    // Cuts "/tmp//" to "/tmp"; the size check keeps the root "/" from becoming empty.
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
        // A file that cannot be removed is passed over and merely not counted.
        if (QFile::remove(fi.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

} // namespace ptFileFun
