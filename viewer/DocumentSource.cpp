/*
 * Resolves history names to a generated page (main viewer only), then a disk file, then an archive
 * entry. UnzipNodeFile and ExtractEntry both go through extract, which records the name, status
 * and size that RefusalOfLastExtraction reads afterwards. Those fields describe the latest
 * extraction of either kind, so a refusal must be asked for before the next one. The zipStream
 * fields follow UnzipNodeFile alone, so an image loaded in between does not change what
 * ExtractedDocument returns.
 */
#include "viewer/DocumentSource.h"

#include "foundation/DamagedData.h"
#include "foundation/UGlVar.h"

#include "platform/io/BoundedRead.h"

#include <QFile>
#include <QFileInfo>

namespace viewer {

std::optional<TGeneratedPage> DocumentSource::Page(const QString& name) const {
    return pages_ ? pages_(name) : std::nullopt;
}

QString DocumentSource::GetSpecificSourceString(const QString& s) const {
    const std::optional<TGeneratedPage> page = Page(s);
    return page ? page->text : QString();
}

bool DocumentSource::IsNetworkPage(const QString& s) const {
    const std::optional<TGeneratedPage> page = Page(s);
    return page && page->fromNetwork;
}

platform::zip::ExtractResult DocumentSource::extract(const QString& name) {
    lastName_ = name;
    platform::zip::ExtractResult r;
    if (reader_.findEntry(name) < 0) {
        r.status = platform::zip::ExtractStatus::NotFound;
    } else {
        r = reader_.extract(name);
        extractResult_ = r.ok() ? 1 : 0;
    }
    lastStatus_ = r.status;
    lastSize_ = r.size;
    return r;
}

QString MissingDocumentMessage(const QString& name) {
    return QStringLiteral("Файл ") + name + QStringLiteral(" не найден!");
}

QString MissingDocumentPage(const QString& name) {
    const QString message = MissingDocumentMessage(name).toHtmlEscaped();
    // One arg call fills both %1 places. The message is escaped first, so a name like "a<b.htm"
    // shows as text and not as a tag.
    return QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p></body></html>").arg(message);
}

bool DocumentSource::UnzipNodeFile(const QString& FileName) {
    // Cleared before extracting, so a failure cannot leave the previous document's bytes under the
    // new name.
    zipStream_.clear();
    platform::zip::ExtractResult r = extract(FileName);
    zipStreamName_ = FileName;
    zipStreamMissing_ = r.status == platform::zip::ExtractStatus::NotFound;
    if (!r.ok())
        return false;
    zipStream_ = std::move(r.data);
    return true;
}

// Gives kind Empty before the first extraction and when the entry was refused; no refusal text is
// set here, so it has to be asked for separately.
LoadedDocument DocumentSource::ExtractedDocument() const {
    LoadedDocument d;
    if (zipStreamMissing_) {
        d.kind = LoadedDocument::Kind::Missing;
        d.text = MissingDocumentPage(zipStreamName_);
        return d;
    }
    d.kind = zipStream_.isEmpty() ? LoadedDocument::Kind::Empty : LoadedDocument::Kind::Archive;
    d.bytes = zipStream_;
    return d;
}

QByteArray DocumentSource::ExtractEntry(const QString& name) {
    platform::zip::ExtractResult r = extract(name);
    return r.ok() ? r.data : QByteArray();
}

QString DocumentSource::RefusalOfLastExtraction() const {
    using platform::zip::ExtractStatus;
    switch (lastStatus_) {
    case ExtractStatus::TooLarge:
        return DamagedData::TooLargeEntryMessage(lastName_, lastSize_, platform::zip::DefaultMaxEntrySize);
    case ExtractStatus::Damaged:
    case ExtractStatus::WrongPassword:
        return DamagedData::DamagedDataMessage({DamagedData::DamagedEntryFault(lastName_)});
    // A missing name counts as damage once the reader lists unsafe names, and the first of them
    // goes into the message; otherwise the empty result lets fileOrArchive show the missing page.
    case ExtractStatus::NotFound:
        if (const QStringList unsafe = reader_.unsafeEntryNames(); !unsafe.isEmpty())
            return DamagedData::DamagedDataMessage(
                {DamagedData::MissingEntryFault(lastName_, unsafe.first())});
        return {};
    default:
        return {};
    }
}

QByteArray DocumentSource::ImageBytes(const QString& rawSrc) {
    QString name = rawSrc;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return ExtractEntry(name);
}

DocumentSource::FileRead DocumentSource::readFile(const QString& name, QByteArray& out, QString* error) {
    const QFileInfo fi(name);
    // A folder or a blank name is no file here, so it goes on to the archive lookup instead of
    // failing.
    if (name.trimmed().isEmpty() || !fi.isFile())
        return FileRead::NoSuchFile;
    // The limit is 67108864 bytes, and a file of exactly that size passes. The bounded read below
    // applies it again, for a file that grew after this check.
    if (fi.size() > kMaxHistoryFileBytes) {
        *error = QStringLiteral("file too large (%1 bytes): %2").arg(fi.size()).arg(name);
        return FileRead::Failed;
    }
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(name, f.errorString());
        return FileRead::Failed;
    }
    if (platform::io::ReadAtMost(f, kMaxHistoryFileBytes, out) != platform::io::ReadOutcome::Read) {
        *error = QStringLiteral("cannot read %1: %2").arg(name, f.errorString());
        return FileRead::Failed;
    }
    return FileRead::Read;
}

LoadedDocument DocumentSource::ResolveHistoryName(const QString& name) {
    LoadedDocument d;
    if (const std::optional<TGeneratedPage> page = Page(name)) {
        d.kind = LoadedDocument::Kind::Generated;
        d.text = page->text;
        return d;
    }
    return fileOrArchive(name, [this, &name] {
        UnzipNodeFile(name);
        return zipStream_;
    });
}

LoadedDocument DocumentSource::ResolveFrameHistoryName(const QString& name) {
    return fileOrArchive(name, [this, &name] { return ExtractEntry(name); });
}

// The extract parameter hides the member of that name, so the call below runs the caller's lambda.
// That lambda must itself end in the member, because lastStatus_ and lastName_ are read right
// after it.
LoadedDocument DocumentSource::fileOrArchive(const QString& name,
                                             const std::function<QByteArray()>& extract) const {
    LoadedDocument d;
    switch (readFile(name, d.bytes, &d.error)) {
    case FileRead::Read:
        d.kind = LoadedDocument::Kind::File;
        return d;
    case FileRead::Failed:
        return d;
    case FileRead::NoSuchFile:
        break;
    }
    d.bytes = extract();
    d.kind = d.bytes.isEmpty() ? LoadedDocument::Kind::Empty : LoadedDocument::Kind::Archive;
    if (!d.bytes.isEmpty())
        return d;
    // Asked first, because a NotFound with unsafe names is a refusal and must not become a Missing
    // page. An entry that is really zero bytes long is neither and stays Empty.
    d.refusal = RefusalOfLastExtraction();
    if (d.refusal.isEmpty() && lastStatus_ == platform::zip::ExtractStatus::NotFound) {
        d.kind = LoadedDocument::Kind::Missing;
        d.text = MissingDocumentPage(lastName_);
    }
    return d;
}

} // namespace viewer
