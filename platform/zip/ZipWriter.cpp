#include "platform/zip/ZipArchive.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform::zip {

namespace {

struct PendingEntry {
    QString name;
    QByteArray data;
    Compression compression;
    QByteArray password; // empty: not encrypted
};

// The name of every temporary file begins with this.
const QString TempPrefix = QStringLiteral(".kordo-zip-");

QString randomSuffix() {
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The system's error number behind a libzip error; 0 when it has none.
int systemErrorOf(const zip_error_t* e) {
    return zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
}

QString systemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Flushes a written file, or a folder's entries, to the disk; 0 or the system's error number.
int syncToDisk(const QString& path, bool folder) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno;
    int code = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the file itself is on the disk by then.
    if (folder && code == EINVAL)
        code = 0;
    return code;
}

// A write killed before its rename leaves its temporary file behind. The next write into the
// folder removes those older than a minute; a younger one may be another write's at work. One
// that cannot be removed stays for the next write: it holds nothing of the user's.
void removeLeftovers(const QString& folder) {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    QDirIterator it(folder, {TempPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo leftover = it.nextFileInfo();
        if (leftover.lastModified() < before)
            QFile::remove(leftover.filePath());
    }
}

} // namespace

struct ZipWriter::Impl {
    QByteArray password;
    std::vector<PendingEntry> entries;
    QString error;
    int errorCode = 0;

    bool writeArchive(const QString& tempPath);
    bool writeEmptyArchive(const QString& path);
};

bool ZipWriter::Impl::writeArchive(const QString& tempPath) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(tempPath).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        // The system's error number is not kept by zip_open; errno still holds it.
        errorCode = errno;
        error = QStringLiteral("Cannot create \"%1\": %2")
                    .arg(tempPath, QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return false;
    }
    auto fail = [&](const QString& what) {
        errorCode = systemErrorOf(zip_get_error(archive));
        error = QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(zip_strerror(archive)));
        zip_discard(archive);
        return false;
    };
    for (const PendingEntry& entry : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        if (!source)
            return fail(QStringLiteral("Cannot add \"%1\"").arg(entry.name));
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail(QStringLiteral("Cannot add \"%1\"").arg(entry.name));
        }
        const zip_int32_t method = entry.compression == Compression::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive, zip_uint64_t(index), method, 0) != 0)
            return fail(QStringLiteral("Cannot set the compression of \"%1\"").arg(entry.name));
        if (!entry.password.isEmpty() &&
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                    entry.password.constData()) != 0)
            return fail(QStringLiteral("Cannot encrypt \"%1\"").arg(entry.name));
    }
    if (zip_close(archive) != 0)
        return fail(QStringLiteral("Cannot write \"%1\"").arg(tempPath));
    if (const int code = syncToDisk(tempPath, false)) {
        errorCode = code;
        error = QStringLiteral("Cannot sync \"%1\": %2").arg(tempPath, systemText(code));
        return false;
    }
    return true;
}

// An archive without entries is only its end record; libzip writes no file for it.
bool ZipWriter::Impl::writeEmptyArchive(const QString& path) {
    QSaveFile file(path);
    QByteArray endRecord("PK\x05\x06", 4);
    endRecord.append(18, '\0');
    if (!file.open(QIODevice::WriteOnly) || file.write(endRecord) != endRecord.size() || !file.commit()) {
        errorCode = errno;
        error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

ZipWriter::ZipWriter() : d(std::make_unique<Impl>()) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::setPassword(const QByteArray& password) {
    d->password = password;
}

void ZipWriter::addEntry(const QString& name, const QByteArray& data, Compression c) {
    d->entries.push_back({name, data, c, d->password});
}

bool ZipWriter::writeTo(const QString& path) {
    d->error.clear();
    d->errorCode = 0;
    QSet<QString> seen;
    for (const PendingEntry& entry : d->entries) {
        if (entry.name.isEmpty()) {
            d->error = QStringLiteral("An entry has no name");
            return false;
        }
        if (seen.contains(entry.name)) {
            d->error = QStringLiteral("Entry \"%1\" is added twice").arg(entry.name);
            return false;
        }
        seen.insert(entry.name);
        if (entry.password.contains('\0')) {
            d->error = QStringLiteral("The password of \"%1\" holds a zero byte").arg(entry.name);
            return false;
        }
    }
    removeLeftovers(QFileInfo(path).absolutePath());
    if (d->entries.empty())
        return d->writeEmptyArchive(path);

    // The temporary name is short and does not grow with the archive's name, so that whatever
    // name fits the folder can be written (libzip adds its own 7 characters while writing).
    const QFileInfo info(path);
    const QString tempPath = info.absolutePath() + QLatin1Char('/') + TempPrefix + randomSuffix();
    if (!d->writeArchive(tempPath)) {
        QFile::remove(tempPath);
        return false;
    }
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
        d->errorCode = errno;
        d->error = QStringLiteral("Cannot replace \"%1\": %2").arg(path, systemText(d->errorCode));
        QFile::remove(tempPath);
        return false;
    }
    if (const int code = syncToDisk(info.absolutePath(), true)) {
        d->errorCode = code;
        d->error = QStringLiteral("Cannot sync the folder of \"%1\": %2").arg(path, systemText(code));
        return false;
    }
    return true;
}

QString ZipWriter::errorString() const {
    return d->error;
}

int ZipWriter::errorCode() const {
    return d->errorCode;
}

} // namespace platform::zip
