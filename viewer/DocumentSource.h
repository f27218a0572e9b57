#pragma once
// Where the documents of the viewers come from: entries of the data archive, extracted into
// one shared buffer; the pages another subsystem builds as text (the goods card's), through the
// provider their owner hands over; files on disk. The archive reader belongs to the main window;
// this object only reads through it.

#include "foundation/PageProvider.h"
#include "platform/zip/ZipArchive.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace viewer {

// One document ready to be loaded into a viewer.
struct LoadedDocument {
    // Missing: the archive has no entry of that name; the page shown says so (see
    // MissingDocumentPage).
    enum class Kind { Empty, Archive, File, Generated, Missing };
    Kind kind = Kind::Empty;
    QByteArray bytes; // the archive entry or the file as stored (Archive, File)
    QString text;     // the page's HTML text (Generated, Missing)
    // Why the document could not be loaded: a file that exists but cannot be read (or is too
    // large). Empty when the document loaded; the other fields are then meaningless.
    QString error;
    // What the user is told when the archive holds the document damaged or too large (see
    // DocumentSource::RefusalOfLastExtraction); the other fields are then meaningless.
    QString refusal;

    bool failed() const { return !error.isEmpty() || !refusal.isEmpty(); }
};

class DocumentSource {
public:
    // pages resolves the names of generated pages; without one, no name is a page's.
    explicit DocumentSource(const platform::zip::ZipReader& reader, TPageProvider pages = {})
        : reader_(reader), pages_(std::move(pages)) {}

    const platform::zip::ZipReader& reader() const { return reader_; }

    // ---- Generated pages. A page stands in the main viewer's history under its name; going back
    // to it shows the text its owner holds under that name now.
    // The page of a name (letter case counts); nothing for any other name.
    std::optional<TGeneratedPage> Page(const QString& name) const;
    // True exactly when a history name is a page's name.
    bool IsStringSourceInsteadFile(const QString& s) const { return Page(s).has_value(); }
    // The current text of a page's name; empty for any other name.
    QString GetSpecificSourceString(const QString& s) const;
    // Whether a shown name is a page that came from the network: shown, never navigated from.
    bool IsNetworkPage(const QString& s) const;

    // Extracts one archive entry into the shared buffer, which is emptied first. True when the
    // entry exists and came out whole (password and CRC checked); otherwise the buffer is empty.
    bool UnzipNodeFile(const QString& FileName);
    // The shared buffer: the entry extracted last by any window.
    const QByteArray& ZipStream() const { return zipStream_; }
    // The shared buffer as a document to show: the entry UnzipNodeFile extracted last, or the
    // page saying it is missing when the archive has no such entry.
    LoadedDocument ExtractedDocument() const;
    // 1 when the last extraction (document or image) was done; 0 otherwise.
    int ExtractResult() const { return extractResult_; }

    // What the user is told when the last extraction (document or image) was refused by the data
    // archive: the damaged-archive message when the entry is there but does not come out whole,
    // or is not there while the archive holds names no data set has; the too-large message when
    // the entry is larger than a document may be. Empty when it came out or is simply missing.
    QString RefusalOfLastExtraction() const;

    // Extracts an entry without touching the shared buffer; empty when it is missing or damaged.
    QByteArray ExtractEntry(const QString& name);
    // The bytes of an image named by its src text ("/" read as "\\"); empty when it is missing.
    QByteArray ImageBytes(const QString& rawSrc);

    // A history name of the main viewer turned back into a document: a pseudo name gives its
    // generated text; a name of an existing file gives the file, or a failed document when the
    // file cannot be read; anything else is extracted into the shared buffer (the page saying it
    // is missing when the archive lacks it, a refused one when the archive holds it damaged or too
    // large).
    LoadedDocument ResolveHistoryName(const QString& name);
    // The same for the extra windows, which know no generated pages and leave the shared
    // buffer alone.
    LoadedDocument ResolveFrameHistoryName(const QString& name);

private:
    enum class FileRead { NoSuchFile, Read, Failed };
    // Reads a history name as a file on disk; on Failed the reason is in *error.
    static FileRead readFile(const QString& name, QByteArray& out, QString* error);
    // A history name read as a file on disk when one exists, else taken from the archive by extract.
    LoadedDocument fileOrArchive(const QString& name, const std::function<QByteArray()>& extract) const;

    const platform::zip::ZipReader& reader_;
    TPageProvider pages_;
    // Extracts name, keeping what the damage report needs.
    platform::zip::ExtractResult extract(const QString& name);

    QByteArray zipStream_;
    QString zipStreamName_;         // the name UnzipNodeFile extracted last
    bool zipStreamMissing_ = false; // whether the archive lacks it
    int extractResult_ = 0;
    QString lastName_;
    platform::zip::ExtractStatus lastStatus_ = platform::zip::ExtractStatus::Ok;
    qint64 lastSize_ = -1; // the size of an entry refused as too large
};

// "Файл " + name + " не найден!": what the viewer shows in place of a document the archive lacks.
QString MissingDocumentMessage(const QString& name);
// The page of that message, under it as its title.
QString MissingDocumentPage(const QString& name);

// The largest file on disk a history name may load.
inline constexpr qint64 kMaxHistoryFileBytes = 64 * 1024 * 1024;

} // namespace viewer
