#include "viewer/DocumentSource.h"

#include "viewer/GeneratedPages.h"

#include <QFile>
#include <QFileInfo>

namespace viewer {

bool DocumentSource::UnzipNodeFile(const QString& FileName) {
    zipStream_.clear();
    if (reader_.findEntry(FileName) < 0)
        return false;
    platform::zip::ExtractResult r = reader_.extract(FileName);
    extractResult_ = r.ok() ? 1 : 0;
    if (!r.ok())
        return false;
    zipStream_ = std::move(r.data);
    return true;
}

QByteArray DocumentSource::ExtractEntry(const QString& name) {
    if (reader_.findEntry(name) < 0)
        return {};
    platform::zip::ExtractResult r = reader_.extract(name);
    extractResult_ = r.ok() ? 1 : 0;
    return r.ok() ? r.data : QByteArray();
}

QByteArray DocumentSource::ImageBytes(const QString& rawSrc) {
    QString name = rawSrc;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return ExtractEntry(name);
}

bool DocumentSource::readFile(const QString& name, QByteArray& out) {
    const QFileInfo fi(name);
    if (name.trimmed().isEmpty() || !fi.isFile() || fi.size() > kMaxHistoryFileBytes)
        return false;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}

LoadedDocument DocumentSource::ResolveHistoryName(const QString& name) {
    LoadedDocument d;
    if (UGlVar::IsStringSourceInsteadFile(name)) {
        d.kind = LoadedDocument::Kind::Generated;
        d.text = UGlVar::GetSpecificSourceString(name);
        return d;
    }
    if (readFile(name, d.bytes)) {
        d.kind = LoadedDocument::Kind::File;
        return d;
    }
    UnzipNodeFile(name);
    d.bytes = zipStream_;
    d.kind = d.bytes.isEmpty() ? LoadedDocument::Kind::Empty : LoadedDocument::Kind::Archive;
    return d;
}

LoadedDocument DocumentSource::ResolveFrameHistoryName(const QString& name) {
    LoadedDocument d;
    if (readFile(name, d.bytes)) {
        d.kind = LoadedDocument::Kind::File;
        return d;
    }
    d.bytes = ExtractEntry(name);
    d.kind = d.bytes.isEmpty() ? LoadedDocument::Kind::Empty : LoadedDocument::Kind::Archive;
    return d;
}

} // namespace viewer
