/*
 * Opens the template read-only, checks its entry count, total size, encryption and media type,
 * then reads the manifest, content.xml and styles.xml into memory. The two XML parts go through
 * one PlaceholderFiller and the manifest gets the new media type; the results are kept in a map
 * keyed by entry index. writePackage walks the template's entries, takes the changed ones from
 * that map and copies the others from the still open archive into a package in memory. Only the
 * finished package goes to disk, so a failure in an earlier step leaves the output path untouched.
 */
#include "platform/office/OdfTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>

#include <memory>
#include <zip.h>

namespace platform::office {

namespace {

// Bounds for a template read from disk.
constexpr zip_int64_t MaxEntries = 10000;
// Applies separately to the manifest, content.xml and styles.xml, since each of them is held in
// memory whole.
constexpr zip_uint64_t MaxXmlPartSize = 64ULL * 1024 * 1024;
constexpr zip_uint64_t MaxPackageSize = 512ULL * 1024 * 1024; // all entries, uncompressed
constexpr zip_uint64_t MaxMimetypeSize = 256;

// The kind after the last dot is left open, so "text", "text-template" and "spreadsheet" are all
// accepted.
const QString OdfMediaTypePrefix = QStringLiteral("application/vnd.oasis.opendocument.");

// Discarding closes without writing: right for the input, which is only read, and for an output
// archive abandoned halfway.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

QString zipErrorText(zip_error_t* e) {
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

QString archiveError(zip_t* z) {
    return QString::fromLocal8Bit(zip_strerror(z));
}

// Reads one entry whole, refusing more than max bytes; a CRC mismatch is an error.
bool readEntry(zip_t* z, zip_uint64_t index, zip_uint64_t max, QByteArray* out, QString* error) {
    zip_stat_t st;
    zip_stat_init(&st);
    const QString name = QString::fromUtf8(zip_get_name(z, index, 0));
    // The declared size must be known, because it sets both the limit check and the size of the
    // buffer.
    if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        *error = QStringLiteral("Шаблон повреждён: %1").arg(archiveError(z));
        return false;
    }
    if (st.size > max) {
        *error = QStringLiteral("Часть шаблона \"%1\" слишком велика").arg(name);
        return false;
    }
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f) {
        *error = QStringLiteral("Не удалось прочитать \"%1\" из шаблона: %2").arg(name, archiveError(z));
        return false;
    }
    out->resize(static_cast<qsizetype>(st.size));
    zip_uint64_t done = 0;
    bool ok = true;
    // zip_fread may deliver less than asked for, so it is called until the declared size is
    // reached. A return of 0 here means the data ended early. An empty entry skips the loop and
    // goes straight to the check below.
    while (done < st.size) {
        const zip_int64_t n = zip_fread(f, out->data() + done, st.size - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<zip_uint64_t>(n);
    }
    // libzip compares the CRC when a read reaches the end of the data, so this extra read is what
    // brings a mismatch to light. It returns 0 at a proper end, 1 if there is more data and -1 on
    // an error.
    char extra;
    if (ok && zip_fread(f, &extra, 1) != 0) // more data than declared, or a CRC error at the end
        ok = false;
    if (!ok)
        *error = QStringLiteral("Часть шаблона \"%1\" повреждена: %2")
                     .arg(name, QString::fromLocal8Bit(zip_file_strerror(f)));
    zip_fclose(f);
    return ok;
}

// Sets the media type of the manifest's root entry (full path "/").
QByteArray adjustManifest(const QByteArray& manifest, const QString& mediaType) {
    static const QRegularExpression entry(QStringLiteral(R"(<manifest:file-entry\b[^>]*>)"));
    // The backreference asks for the same quote right after the slash, so full-path="/" matches
    // and full-path="content.xml" does not.
    static const QRegularExpression rootPath(QStringLiteral(R"(\smanifest:full-path\s*=\s*(["'])/\1)"));
    static const QRegularExpression type(QStringLiteral(R"((\smanifest:media-type\s*=\s*)(["'])[^"']*\2)"));
    QString text = QString::fromUtf8(manifest);
    auto it = entry.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        QString tag = m.captured(0);
        if (!rootPath.match(tag).hasMatch())
            continue;
        // The attribute name and its spacing are kept through group 1 and only the quoted value
        // changes. The quote placed after \1 also keeps the media type's text apart from the group
        // number. A tag without a media-type attribute stays as it is.
        tag.replace(type, QStringLiteral("\\1\"") + mediaType + u'"');
        text.replace(m.capturedStart(0), m.capturedLength(0), tag);
        // The match offsets belong to the text before the replacement, so the search ends here;
        // only the first root entry is changed.
        break;
    }
    return text.toUtf8();
}

// Builds the output package in memory. Sources of replaced parts point into `parts`, which
// must live until the archive is closed.
bool writePackage(zip_t* in, const QByteArray& mimetype, const QMap<zip_uint64_t, QByteArray>& parts,
                  QByteArray* out, QString* error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!buffer) {
        *error = zipErrorText(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    // The archive takes over one reference to the buffer and drops it when closed. This second
    // reference keeps the written bytes readable after zip_close, and freeBuffer gives it up on
    // return.
    zip_source_keep(buffer);
    auto freeBuffer = qScopeGuard([&] { zip_source_free(buffer); });
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (!z) {
        *error = zipErrorText(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    // Declared after freeBuffer and so destroyed before it: on failure the archive is discarded
    // first, then the buffer is released.
    ZipPtr outZip(z);

    // Reads the error kept in the archive, so it can be called only while z is still open.
    auto fail = [&](const QString& what) {
        *error = QStringLiteral("Не удалось собрать документ (%1): %2").arg(what, archiveError(z));
        return false;
    };
    auto addBuffer = [&](const char* name, const QByteArray& data, bool stored) {
        // The last argument 0 leaves the bytes with the caller: libzip neither copies nor frees
        // them, and reads them only in zip_close.
        zip_source_t* src = zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        if (!src)
            return false;
        const zip_int64_t idx = zip_file_add(z, name, src, ZIP_FL_ENC_GUESS);
        if (idx < 0) {
            // A successful zip_file_add takes over the source; after a failed one it still belongs
            // to the caller.
            zip_source_free(src);
            return false;
        }
        return zip_set_file_compression(z, static_cast<zip_uint64_t>(idx),
                                        stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0;
    };

    if (!addBuffer("mimetype", mimetype, true))
        return fail(QStringLiteral("mimetype"));
    const zip_int64_t count = zip_get_num_entries(in, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(in, index, ZIP_FL_ENC_RAW);
        if (!name)
            return fail(QString::number(i));
        // Already added as the first entry, with the new media type, so the template's own copy is
        // passed over wherever it stands.
        if (qstrcmp(name, "mimetype") == 0)
            continue;
        const QString shownName = QString::fromUtf8(name);
        const auto part = parts.constFind(index);
        if (part != parts.constEnd()) {
            if (!addBuffer(name, *part, false))
                return fail(shownName);
            continue;
        }
        const size_t len = qstrlen(name);
        if (len > 0 && name[len - 1] == '/') {
            if (zip_dir_add(z, name, ZIP_FL_ENC_GUESS) < 0)
                return fail(shownName);
            continue;
        }
        // Start 0 and length -1 take the whole entry. Its data is read from the input archive
        // during zip_close, so that archive must stay open until then.
        zip_source_t* src = zip_source_zip(z, in, index, 0, 0, -1);
        if (!src)
            return fail(shownName);
        if (zip_file_add(z, name, src, ZIP_FL_ENC_GUESS) < 0) {
            zip_source_free(src);
            return fail(shownName);
        }
    }
    // The sources are read and the package is written here. Success frees z, so outZip must let go
    // of it or it would be freed twice; failure leaves z open for fail to read and outZip to
    // discard.
    if (zip_close(z) != 0)
        return fail(QStringLiteral("zip"));
    outZip.release();

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) {
        *error =
            QStringLiteral("Не удалось собрать документ: %1").arg(zipErrorText(zip_source_error(buffer)));
        return false;
    }
    out->resize(static_cast<qsizetype>(st.size));
    const zip_int64_t n = zip_source_read(buffer, out->data(), st.size);
    zip_source_close(buffer);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        *error =
            QStringLiteral("Не удалось собрать документ: %1").arg(zipErrorText(zip_source_error(buffer)));
        return false;
    }
    return true;
}

} // namespace

QString documentMediaType(const QString& mediaType) {
    // For example, the 48 characters of "application/vnd.oasis.opendocument.text-template" lose 9
    // and become "application/vnd.oasis.opendocument.text".
    static const QString suffix = QStringLiteral("-template");
    return mediaType.endsWith(suffix) ? mediaType.chopped(suffix.size()) : mediaType;
}

FillResult fillTemplate(const QString& templatePath, const QString& outputPath,
                        const QList<Placeholder>& placeholders) {
    FillResult result;
    PlaceholderFiller filler(placeholders);
    if (!filler.isValid()) {
        result.error = filler.errorString();
        return result;
    }
    if (!QFileInfo(templatePath).isFile()) {
        result.error = QStringLiteral("Не найден шаблон \"%1\"").arg(templatePath);
        return result;
    }

    int zerr = 0;
    ZipPtr in(zip_open(QFile::encodeName(templatePath).constData(), ZIP_RDONLY, &zerr));
    if (!in) {
        zip_error_t e;
        zip_error_init_with_code(&e, zerr);
        result.error = QStringLiteral("Шаблон \"%1\" не открывается: %2").arg(templatePath, zipErrorText(&e));
        zip_error_fini(&e);
        return result;
    }
    zip_t* z = in.get();
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0 || count > MaxEntries) {
        result.error = QStringLiteral("Шаблон \"%1\" содержит слишком много частей").arg(templatePath);
        return result;
    }
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            result.error = QStringLiteral("Шаблон повреждён: %1").arg(archiveError(z));
            return result;
        }
        // This finds encryption of the zip entries themselves. ODF password protection is recorded
        // in the manifest instead and is checked once that has been read.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            result.error = QStringLiteral("Шаблон \"%1\" зашифрован").arg(templatePath);
            return result;
        }
        total += st.size;
        if (total > MaxPackageSize) {
            result.error = QStringLiteral("Шаблон \"%1\" слишком велик").arg(templatePath);
            return result;
        }
    }

    auto locate = [&](const char* name) { return zip_name_locate(z, name, 0); };
    const zip_int64_t mimeIndex = locate("mimetype");
    const zip_int64_t contentIndex = locate("content.xml");
    const zip_int64_t stylesIndex = locate("styles.xml");
    const zip_int64_t manifestIndex = locate("META-INF/manifest.xml");

    QByteArray mimetype;
    // The tests run in order, so mimetype is read only if it was found. Whatever readEntry
    // reported is replaced by the one message that this is not an ODF document.
    if (mimeIndex < 0 ||
        !readEntry(z, static_cast<zip_uint64_t>(mimeIndex), MaxMimetypeSize, &mimetype, &result.error) ||
        !QString::fromLatin1(mimetype).startsWith(OdfMediaTypePrefix) || contentIndex < 0) {
        result.error = QStringLiteral("Файл \"%1\" не является документом ODF").arg(templatePath);
        return result;
    }
    const QString mediaType = documentMediaType(QString::fromLatin1(mimetype.trimmed()));

    QMap<zip_uint64_t, QByteArray> parts;
    if (manifestIndex >= 0) {
        QByteArray manifest;
        if (!readEntry(z, static_cast<zip_uint64_t>(manifestIndex), MaxXmlPartSize, &manifest, &result.error))
            return result;
        if (manifest.contains("encryption-data")) {
            result.error = QStringLiteral("Шаблон \"%1\" защищён паролем").arg(templatePath);
            return result;
        }
        parts.insert(static_cast<zip_uint64_t>(manifestIndex), adjustManifest(manifest, mediaType));
    }
    // content.xml must come first, because the filler carries its record of replaced names from
    // one part to the next. Only styles.xml can be absent here; a missing content.xml was refused
    // above.
    for (const zip_int64_t index : {contentIndex, stylesIndex}) {
        if (index < 0)
            continue;
        QByteArray xml;
        QByteArray filled;
        if (!readEntry(z, static_cast<zip_uint64_t>(index), MaxXmlPartSize, &xml, &result.error))
            return result;
        QString partError;
        if (!filler.fillPart(xml, &filled, &partError)) {
            result.error =
                QStringLiteral("Шаблон \"%1\", часть %2: %3")
                    .arg(templatePath,
                         QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(index), 0)), partError);
            return result;
        }
        parts.insert(static_cast<zip_uint64_t>(index), filled);
    }

    QByteArray package;
    if (!writePackage(z, mediaType.toLatin1(), parts, &package, &result.error))
        return result;

    QSaveFile file(outputPath);
    // commit is reached only after a complete write. Without it, QSaveFile drops its temporary
    // file and the old target remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(package) != package.size() || !file.commit()) {
        result.error = QStringLiteral("Не удалось записать \"%1\": %2").arg(outputPath, file.errorString());
        return result;
    }
    result.ok = true;
    result.unfilled = filler.unfilled();
    result.replacements = filler.replacementCount();
    return result;
}

bool fillTemplate(const QString& templatePath, const QString& outputPath,
                  const QMap<QString, QString>& values, QString* error, QStringList* unfilled) {
    QList<Placeholder> placeholders;
    // firstOnly is false and onlyAfter empty, so no occurrence is held back. The map iterates in
    // key order, which is therefore the order of the unfilled names.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        placeholders.append({it.key(), it.value(), false, {}});
    const FillResult r = fillTemplate(templatePath, outputPath, placeholders);
    // Set on success too, when it becomes empty.
    if (error)
        *error = r.error;
    if (unfilled)
        *unfilled = r.unfilled;
    return r.ok;
}

} // namespace platform::office
