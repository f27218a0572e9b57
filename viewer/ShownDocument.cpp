/*
 * Turns a document held in memory into a file on disk, as a plain save or as a page for the word
 * processor. A stored document is exported by decoding its bytes, joining its lines and encoding
 * the text again the way the original was encoded. Files go through one writer, and failure comes
 * back as false or an empty path, with the reason in the error string when the caller passed one.
 */
#include "viewer/ShownDocument.h"

#include "foundation/CustVars.h"
#include "foundation/KordoTempFiles.h"
#include "foundation/TStringList.h"
#include "foundation/ptFileFun.h"
#include "foundation/ptHtmlFun.h"

#include "platform/io/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>

namespace viewer {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
// leaves an existing file at this path as it was.
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    // Cleared first so that a value left by an earlier call is not reported as the cause; it is
    // copied right after the failure, before building the message can change it.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        const int err = errno;
        if (error)
            *error = platform::io::FileFailureMessage(QStringLiteral("Не удалось записать файл ") +
                                                          QDir::toNativeSeparators(path),
                                                      err, f.errorString());
        return false;
    }
    return true;
}

bool startsWithUtf8Bom(const QByteArray& b) {
    return b.startsWith(kUtf8Bom);
}

// The stored bytes as text: a byte-order mark decides, otherwise Windows-1251.
QString decodeStored(const QByteArray& b) {
    if (startsWithUtf8Bom(b))
        return QString::fromUtf8(b.mid(3));
    QStringDecoder dec("windows-1251");
    return dec(b);
}

// The original bytes choose the encoding, not the text: with a byte-order mark the result is UTF-8
// with the mark, otherwise, also for empty bytes, Windows-1251.
QByteArray encodeLike(const QByteArray& original, const QString& text) {
    if (startsWithUtf8Bom(original))
        return kUtf8Bom + text.toUtf8();
    QStringEncoder enc("windows-1251");
    return enc(text);
}

QString removeLineBreaks(QString s, const QString& replacement) {
    // The pair must go first: "a\r\nb" becomes "a b", while replacing the single characters first
    // would give two blanks.
    s.replace(QStringLiteral("\r\n"), replacement);
    s.replace(QLatin1Char('\r'), replacement);
    s.replace(QLatin1Char('\n'), replacement);
    return s;
}

// A temporary file path whose name is a random number of one to five digits + suffix, not
// taken yet.
QString freshRandomPath(const QString& suffix, QString* error) {
    // The names are random, so tries can hit taken ones; the limit keeps the loop from running
    // forever in a crowded folder.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString p = KordoTempFiles::FilePath(ptFileFun::GetRandomFileName() + suffix);
        if (p.isEmpty())
            break;
        if (!QFile::exists(p))
            return p;
    }
    if (error)
        *error = QStringLiteral("Не удалось выбрать имя временного файла: все имена заняты.");
    return {};
}

QString writeGeneratedPage(const QString& fileName, const QString& text, QString* error) {
    // The name is not random here, so exporting the same page again replaces the earlier file.
    const QString path = KordoTempFiles::FilePath(fileName);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Временная папка программы недоступна.");
        return {};
    }
    TStringList sl;
    sl.SetText(text);
    // With inserts at 0, 1 and 2 the order becomes HTML, BODY, meta line, then the page's own
    // lines.
    sl.Insert(0, QStringLiteral("<HTML>"));
    sl.Insert(1, QStringLiteral("<BODY>"));
    sl.Insert(2, ptHtmlFun::KordoUTF8MetaTeg);
    sl.Add(QStringLiteral("</BODY>"));
    sl.Add(QStringLiteral("</HTML>"));
    return writeBytes(path, sl.SaveToBytes(TextEncoding::Utf8Bom), error) ? path : QString();
}

} // namespace

bool SaveShownDocument(const ShownDocument& doc, const QString& path, QString* error) {
    if (doc.kind == LoadedDocument::Kind::Generated)
        return writeBytes(path, kUtf8Bom + doc.text.toUtf8(), error);
    return writeBytes(path, doc.bytes, error);
}

QString WriteMainExportFile(const ShownDocument& doc, const TPageProvider& pages, QString* error) {
    // An unset provider counts as "no such page", which is what makes the default argument work.
    if (const std::optional<TGeneratedPage> page = pages ? pages(doc.name) : std::nullopt)
        return writeGeneratedPage(doc.name + QStringLiteral(".htm"), page->text, error);
    const QString path = freshRandomPath(QStringLiteral(".html"), error);
    if (path.isEmpty())
        return {};
    QString text = doc.kind == LoadedDocument::Kind::Generated ? doc.text : decodeStored(doc.bytes);
    // The document goes on one line; a line break becomes a blank, so that the words on either
    // side of it stay apart.
    text = ptHtmlFun::InsertMyKordoToWordMetaToString(removeLineBreaks(text, QStringLiteral(" ")));
    return writeBytes(path, encodeLike(doc.bytes, text), error) ? path : QString();
}

QString WriteFrameExportFile(const ShownDocument& doc, QString* error) {
    const QString path = freshRandomPath(QStringLiteral(".html"), error);
    if (path.isEmpty())
        return {};
    const QString text = removeLineBreaks(decodeStored(doc.bytes), QStringLiteral(" "));
    return writeBytes(path, encodeLike(doc.bytes, text), error) ? path : QString();
}

} // namespace viewer
