/*
 * Opens an archive with libzip, indexes its names once, and streams entries into memory or through
 * a temporary file into a folder. open fills the name list and the lookup map, and findEntry turns
 * a requested name into an index. extract and extractToFolder both pass that index to
 * Impl::stream, which checks limit, sizes and methods and feeds the bytes to a sink the caller
 * supplies. Without an open archive, extraction returns NotOpen and lookup returns -1. Extraction
 * failures travel in the ExtractResult, while open reports through errorString and openFailure.
 */
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <zip.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

namespace platform::zip {

namespace {

// The text is copied into a QString before zip_error_fini, because the error object may own the
// string it returned.
QString libzipMessage(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

ExtractResult failure(ExtractStatus status, const QString& message) {
    ExtractResult result;
    result.status = status;
    result.message = message;
    return result;
}

// How a libzip failure while opening or reading an entry is reported.
ExtractResult readFailure(int code, const QString& entry, bool encrypted) {
    const QString detail = libzipMessage(code);
    switch (code) {
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
        return failure(ExtractStatus::WrongPassword,
                       QStringLiteral("Wrong password for entry \"%1\": %2").arg(entry, detail));
    default:
        break;
    }
    QString message = QStringLiteral("Entry \"%1\" is damaged: %2").arg(entry, detail);
    // Traditional PKWARE encryption has only a very short password check, so a wrong password can
    // pass it and show up later as a bad CRC or broken compressed data. The status stays Damaged;
    // only the text mentions the password.
    if (encrypted && (code == ZIP_ER_CRC || code == ZIP_ER_COMPRESSED_DATA || code == ZIP_ER_ZLIB))
        message += QStringLiteral(" (or the password is wrong)");
    return failure(ExtractStatus::Damaged, message);
}

// Receives the entry's bytes chunk by chunk; false stops the extraction as a write failure.
using ChunkSink = std::function<bool(const char* data, qint64 size)>;

constexpr qint64 ChunkSize = 64 * 1024;

} // namespace

// A position in names is also libzip's entry index, so names must stay complete and in archive
// order. byKey stores the same indexes.
struct ZipReader::Impl {
    zip_t* archive = nullptr;
    QString error;
    OpenFailure openFailure = OpenFailure::None;
    QStringList duplicates;
    QByteArray password;
    QStringList names;            // decoded, by index
    QHash<QString, qint64> byKey; // lookup key -> first index with that key

    // zip_discard frees the handle without writing anything back. The password and the results of
    // the last open are left alone, so a password set earlier still applies to the next archive.
    void closeArchive() {
        if (archive)
            zip_discard(archive);
        archive = nullptr;
        names.clear();
        byKey.clear();
    }

    // Streams entry index into sink, checking the size limit, the stored size and the CRC.
    ExtractResult stream(qint64 index, qint64 maxSize, const ChunkSink& sink) const;
};

// Checks the recorded properties before opening the entry, then reads until libzip reports the
// end, an error occurs or the sink refuses a chunk. The sink may already have received bytes when
// a failure is returned, so callers must throw away what they collected unless the result is Ok.
ExtractResult ZipReader::Impl::stream(qint64 index, qint64 maxSize, const ChunkSink& sink) const {
    const QString& name = names.at(index);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0)
        return readFailure(zip_error_code_zip(zip_get_error(archive)), name, false);
    if (!(st.valid & ZIP_STAT_SIZE))
        return failure(ExtractStatus::Damaged, QStringLiteral("Entry \"%1\" has no size").arg(name));
    const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    // A negative limit is tested first, since the cast would turn -1 into the largest unsigned
    // value and let every size through. A size equal to the limit is accepted.
    if (maxSize < 0 || st.size > zip_uint64_t(maxSize)) {
        ExtractResult refused = failure(
            ExtractStatus::TooLarge, QStringLiteral("Entry \"%1\" holds %2 bytes, more than the %3 allowed")
                                         .arg(name)
                                         .arg(st.size)
                                         .arg(maxSize));
        // The recorded size is unsigned 64-bit and may not fit qint64; it is capped at the maximum
        // so that it cannot turn negative and look like the -1 of an unset size.
        refused.size = st.size > zip_uint64_t(std::numeric_limits<qint64>::max())
                           ? std::numeric_limits<qint64>::max()
                           : qint64(st.size);
        return refused;
    }

    // libzip keeps memory for good when asked to open an entry in a method it cannot read, so
    // such an entry is refused before that.
    if (encrypted && !zip_encryption_method_supported(st.encryption_method, 0))
        return failure(ExtractStatus::Damaged,
                       QStringLiteral("Entry \"%1\" is encrypted in a way that cannot be read (method %2)")
                           .arg(name)
                           .arg(st.encryption_method));
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
        return failure(ExtractStatus::Damaged,
                       QStringLiteral("Entry \"%1\" is compressed in a way that cannot be read (method %2)")
                           .arg(name)
                           .arg(st.comp_method));

    // With no password set, libzip gets a null pointer and reports ZIP_ER_NOPASSWD for an
    // encrypted entry, which readFailure turns into WrongPassword.
    zip_file_t* file = zip_fopen_index_encrypted(archive, zip_uint64_t(index), 0,
                                                 password.isEmpty() ? nullptr : password.constData());
    if (!file)
        return readFailure(zip_error_code_zip(zip_get_error(archive)), name, encrypted);

    // The cast cannot overflow, because the size was found to be no larger than maxSize, itself a
    // qint64.
    const qint64 expected = qint64(st.size);
    qint64 total = 0;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    ExtractResult result;
    result.status = ExtractStatus::Ok;
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0) {
            result = readFailure(zip_error_code_zip(zip_file_get_error(file)), name, encrypted);
            break;
        }
        if (n == 0)
            break;
        total += n;
        // Tested before the sink sees the chunk, so a sink never receives more than the recorded
        // size. With 100000 bytes recorded, chunks of 65536 and 34464 pass; one byte more makes
        // the total 100001 and ends the loop as Damaged.
        if (total > expected) {
            result = failure(ExtractStatus::Damaged,
                             QStringLiteral("Entry \"%1\" holds more data than its recorded size").arg(name));
            break;
        }
        if (!sink(chunk.constData(), n)) {
            result = failure(ExtractStatus::WriteFailed,
                             QStringLiteral("Entry \"%1\" could not be written").arg(name));
            break;
        }
    }
    // Each way out of the loop ends here, so the handle is closed once. Its code counts only if
    // nothing failed earlier, which keeps the first and more exact error.
    const int closeCode = zip_fclose(file);
    if (result.ok() && closeCode != 0)
        result = readFailure(closeCode, name, encrypted);
    if (result.ok() && total != expected)
        result = failure(
            ExtractStatus::Damaged,
            QStringLiteral("Entry \"%1\" is truncated: %2 of %3 bytes").arg(name).arg(total).arg(expected));
    return result;
}

ZipReader::ZipReader() : d(std::make_unique<Impl>()) {}

ZipReader::~ZipReader() {
    d->closeArchive();
}

namespace {

// The names that an archive whose directory libzip refused holds more than once; read without the
// consistency check, which is what refuses them.
QStringList duplicateNamesOf(const QByteArray& path) {
    // Names are compared as decoded and with letter case, so "A.txt" and "a.txt" are not
    // duplicates here. A name held three times is listed once.
    int code = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {};
    QStringList out;
    QSet<QString> seen;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // The raw flag returns the stored bytes without libzip's own conversion, leaving the
        // choice of encoding to decodeEntryName.
        const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw)
            continue;
        const QString name = decodeEntryName(QByteArray(raw));
        if (seen.contains(name) && !out.contains(name))
            out << name;
        seen.insert(name);
    }
    zip_discard(archive);
    return out;
}

} // namespace

// The previous archive is closed first, so a failed open leaves the reader closed rather than on
// the old archive.
bool ZipReader::open(const QString& path) {
    d->closeArchive();
    d->error.clear();
    d->openFailure = OpenFailure::None;
    d->duplicates.clear();
    int code = 0;
    const QByteArray encoded = QFile::encodeName(path);
    zip_t* archive = zip_open(encoded.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        d->error = QStringLiteral("Cannot open archive \"%1\": %2").arg(path, libzipMessage(code));
        // libzip names some inconsistencies with the codes of a missing file: what tells is
        // whether the file itself can be read.
        QFile file(path);
        // An empty file yields no first byte and therefore counts as Unreadable, as does running
        // out of memory. Only a file with readable content is reported as Damaged and searched for
        // duplicates.
        const bool unreadable =
            code == ZIP_ER_MEMORY || !file.open(QIODevice::ReadOnly) || file.read(1).isEmpty();
        d->openFailure = unreadable ? OpenFailure::Unreadable : OpenFailure::Damaged;
        if (!unreadable)
            d->duplicates = duplicateNamesOf(encoded);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw) {
            d->error = QStringLiteral("Cannot read entry names of \"%1\": %2")
                           .arg(path, QString::fromLocal8Bit(zip_strerror(archive)));
            // The handle is still local at this point and d->archive is null, so closeArchive
            // would not free it. The names gathered so far are dropped with it.
            zip_discard(archive);
            d->names.clear();
            d->byKey.clear();
            d->openFailure = OpenFailure::Damaged;
            return false;
        }
        d->names.append(decodeEntryName(QByteArray(raw)));
    }
    // Several names may share a key; the first entry wins, so fill from the end.
    for (qint64 i = d->names.size() - 1; i >= 0; --i)
        d->byKey.insert(entryLookupKey(d->names.at(i)), i);
    // Set last, so isOpen is true only once names and byKey are complete.
    d->archive = archive;
    return true;
}

void ZipReader::close() {
    d->closeArchive();
}

bool ZipReader::isOpen() const {
    return d->archive != nullptr;
}

QString ZipReader::errorString() const {
    return d->error;
}

OpenFailure ZipReader::openFailure() const {
    return d->openFailure;
}

QStringList ZipReader::duplicateEntryNames() const {
    return d->duplicates;
}

QStringList ZipReader::unsafeEntryNames() const {
    QStringList out;
    // A name ending in "/", such as "docs/", would fail on its empty last component, so it is left
    // out of this list.
    for (const QString& name : d->names)
        if (!name.endsWith(QLatin1Char('/')) && !safeRelativeComponents(name))
            out << name;
    return out;
}

void ZipReader::setPassword(const QByteArray& password) {
    d->password = password;
}

QStringList ZipReader::entryNames() const {
    return d->names;
}

qint64 ZipReader::findEntry(const QString& name) const {
    if (!d->archive)
        return -1;
    return d->byKey.value(entryLookupKey(name), -1);
}

ExtractResult ZipReader::extract(const QString& name, qint64 maxSize) const {
    if (!d->archive)
        return failure(ExtractStatus::NotOpen, QStringLiteral("The archive is not open"));
    const qint64 index = findEntry(name);
    if (index < 0)
        return failure(ExtractStatus::NotFound, QStringLiteral("No entry \"%1\" in the archive").arg(name));
    QByteArray data;
    // Bytes gather in a local array and move into the result only on Ok, so a CRC error found at
    // the very end still returns empty data. This sink never refuses a chunk.
    ExtractResult result = d->stream(index, maxSize, [&data](const char* bytes, qint64 size) {
        data.append(bytes, size);
        return true;
    });
    if (result.ok())
        result.data = std::move(data);
    return result;
}

namespace {

enum class PathKind { Missing, Directory, File, Link, Other };

PathKind pathKind(const QString& path) {
    const QFileInfo info(path);
    // Links are tested first because exists, isDir and isFile follow them: a dangling link would
    // otherwise be Missing and a link to a folder a Directory.
    if (info.isSymLink())
        return PathKind::Link;
    if (!info.exists())
        return PathKind::Missing;
    if (info.isDir())
        return PathKind::Directory;
    if (info.isFile())
        return PathKind::File;
    return PathKind::Other;
}

// Moves source onto target; without replace, fails with EEXIST when target exists (atomically
// where the file system allows it). 0 or the errno of the failure.
int moveInto(const QString& source, const QString& target, bool replace) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    int rc = 0;
    if (replace) {
        rc = std::rename(from.constData(), to.constData());
    } else {
        // RENAME_NOREPLACE makes the existence test and the move one step, so a file that appears
        // in the meantime is not overwritten.
        rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // These codes mean that the file system or the kernel lacks the flag; the existence test
        // is then made separately before a plain rename.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // exists is false for a dangling link, so links are asked about separately. errno is
            // set by hand because the return below reads it.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
                errno = EEXIST;
                rc = -1;
            } else {
                rc = std::rename(from.constData(), to.constData());
            }
        }
    }
    return rc == 0 ? 0 : errno;
}

} // namespace

ExtractResult ZipReader::extractToFolder(const QString& name, const QString& targetFolder, bool overwrite,
                                         qint64 maxSize) const {
    if (!d->archive)
        return failure(ExtractStatus::NotOpen, QStringLiteral("The archive is not open"));
    if (!safeRelativeComponents(name))
        return failure(ExtractStatus::Refused, QStringLiteral("Unsafe entry name \"%1\"").arg(name));
    const qint64 index = findEntry(name);
    if (index < 0)
        return failure(ExtractStatus::NotFound, QStringLiteral("No entry \"%1\" in the archive").arg(name));
    const QString stored = d->names.at(index);
    // Lookup ignores case and separator style, so the stored name can differ from the requested
    // one and is checked in its own right. The path is built from the stored spelling: asking for
    // "DOCS/a.txt" may write "docs/A.txt".
    const auto parts = safeRelativeComponents(stored);
    if (!parts)
        return failure(ExtractStatus::Refused, QStringLiteral("Unsafe entry name \"%1\"").arg(stored));

    if (targetFolder.isEmpty() || !QDir().mkpath(targetFolder))
        return failure(ExtractStatus::WriteFailed,
                       QStringLiteral("Cannot create the folder \"%1\"").arg(targetFolder));
    // Links in the target folder's own path are resolved here and thus allowed; the checks that
    // follow apply only to what lies below it.
    QString folder = QFileInfo(targetFolder).canonicalFilePath();
    if (folder.isEmpty())
        return failure(ExtractStatus::WriteFailed,
                       QStringLiteral("Cannot resolve the folder \"%1\"").arg(targetFolder));

    // Walk down the entry's folders, creating missing ones and never stepping through a link.
    for (qsizetype i = 0; i + 1 < parts->size(); ++i) {
        // The last component is left to the target check: "a/b/c.txt" visits a and a/b, and
        // "c.txt" visits nothing.
        folder += QLatin1Char('/') + parts->at(i);
        switch (pathKind(folder)) {
        case PathKind::Directory:
            break;
        case PathKind::Missing:
            // The kind is read again after mkdir, so the walk goes on only if a real folder now
            // stands there.
            if (!QDir().mkdir(folder) || pathKind(folder) != PathKind::Directory)
                return failure(ExtractStatus::WriteFailed,
                               QStringLiteral("Cannot create \"%1\"").arg(folder));
            break;
        case PathKind::Link:
            return failure(ExtractStatus::Refused,
                           QStringLiteral("\"%1\" is a link; not followed").arg(folder));
        default:
            return failure(ExtractStatus::WriteFailed,
                           QStringLiteral("\"%1\" exists and is not a folder").arg(folder));
        }
    }
    const QString target = folder + QLatin1Char('/') + parts->last();
    switch (pathKind(target)) {
    case PathKind::Missing:
        break;
    case PathKind::Link:
        return failure(ExtractStatus::Refused, QStringLiteral("\"%1\" is a link; not replaced").arg(target));
    case PathKind::File:
        if (!overwrite)
            return failure(ExtractStatus::Refused, QStringLiteral("\"%1\" exists already").arg(target));
        break;
    default:
        return failure(ExtractStatus::WriteFailed,
                       QStringLiteral("\"%1\" exists and is not a file").arg(target));
    }

    // Created beside the target so that the final rename stays within one file system. Until
    // auto-removal is switched off, each early return deletes it, and an existing target stays
    // untouched if extraction fails.
    QTemporaryFile temp(folder + QStringLiteral("/.extract-XXXXXX"));
    if (!temp.open())
        return failure(
            ExtractStatus::WriteFailed,
            QStringLiteral("Cannot create a temporary file in \"%1\": %2").arg(folder, temp.errorString()));
    ExtractResult result = d->stream(
        index, maxSize, [&temp](const char* bytes, qint64 size) { return temp.write(bytes, size) == size; });
    if (!result.ok())
        return result;
    // Writes are buffered, so a full disk may show up only here; the move must wait until this has
    // succeeded.
    if (!temp.flush())
        return failure(ExtractStatus::WriteFailed,
                       QStringLiteral("Cannot write \"%1\": %2").arg(target, temp.errorString()));
    // QTemporaryFile creates its file for the owner alone. The wider read access is set before the
    // move, so the target appears with it from the start.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    temp.close();
    if (const int err = moveInto(temp.fileName(), target, overwrite); err != 0) {
        // EEXIST means a file appeared after the earlier check while overwriting was not allowed,
        // so the outcome is Refused, as it would have been there.
        const ExtractStatus status = err == EEXIST ? ExtractStatus::Refused : ExtractStatus::WriteFailed;
        return failure(status, QStringLiteral("Cannot write \"%1\": %2")
                                   .arg(target, QString::fromLocal8Bit(std::strerror(err))));
    }
    // The file now lives under its target name, so the temporary object has nothing left to
    // remove.
    temp.setAutoRemove(false);
    return result;
}

} // namespace platform::zip
