#include "platform/zip/ZipArchive.h"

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

namespace platform::zip {

namespace {

struct PendingEntry {
    QString name;
    QByteArray data;
    Compression compression;
    QByteArray password; // empty: not encrypted
};

QString randomSuffix() {
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

} // namespace

struct ZipWriter::Impl {
    QByteArray password;
    std::vector<PendingEntry> entries;
    QString error;

    bool writeArchive(const QString& tempPath);
    bool writeEmptyArchive(const QString& path);
};

bool ZipWriter::Impl::writeArchive(const QString& tempPath) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(tempPath).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = QStringLiteral("Cannot create \"%1\": %2")
                    .arg(tempPath, QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return false;
    }
    auto fail = [&](const QString& what) {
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
    return true;
}

// An archive without entries is only its end record; libzip writes no file for it.
bool ZipWriter::Impl::writeEmptyArchive(const QString& path) {
    QSaveFile file(path);
    QByteArray endRecord("PK\x05\x06", 4);
    endRecord.append(18, '\0');
    if (!file.open(QIODevice::WriteOnly) || file.write(endRecord) != endRecord.size() || !file.commit()) {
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
    if (d->entries.empty())
        return d->writeEmptyArchive(path);

    const QFileInfo info(path);
    const QString tempPath = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".") + randomSuffix() + QStringLiteral(".tmp");
    if (!d->writeArchive(tempPath)) {
        QFile::remove(tempPath);
        return false;
    }
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
        d->error = QStringLiteral("Cannot replace \"%1\": %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(tempPath);
        return false;
    }
    return true;
}

QString ZipWriter::errorString() const {
    return d->error;
}

} // namespace platform::zip
