#pragma once
// HTML text helpers: plain text out of generated fragments, document titles, earlier-edition
// comments, link targets and the code-page mark for the word processor.

#include <QString>

namespace ptHtmlFun {

inline const QString SKomment = QStringLiteral("<!--");
inline const QString EKomment = QStringLiteral("-->");
inline const QString KordoWin1251MetaTeg =
    QStringLiteral("<META http-equiv=\"content-type\" content=\"text/html\"; charset=\"windows-1251\">");
inline const QString KordoUTF8MetaTeg =
    QStringLiteral("<META http-equiv=\"content-type\" content=\"text/html\"; charset=\"UTF-8\">");

// The kind of a link target.
enum TRefType {
    rfFile = 0,   // a document name
    rfDoc = 1,    // "#anchor" in the same document
    rfFileDoc = 2 // a document name, "#" and an anchor
};

// Drops everything from "<" through the next ">", every lone ">", and the rest of the text
// after a "<" without a ">"; then trims.
QString DeleteHtmlTegsFromString(const QString& s);
// Removes every "&nbsp;" (any letter case), then the tags, then trims.
QString DeleteHtmlFromString(const QString& s);
// Every "<br>" (any letter case) becomes CR LF, then the tags are removed and the text trimmed.
QString KordoHtmlToText(const QString& s);
// "&nbsp;" for a text that is empty after trimming, otherwise the text.
QString SpaceToHtmlSpace(const QString& s);
// The title of a document, read from its first 1000 characters.
QString GetTitleFromDocSource(const QString& source);
// The text between the first "<!--" + key and the next "-->".
QString GetPrevEditText(const QString& source, const QString& key);
// The href up to its first "#".
QString GetFileNameFromHotSpotHref(const QString& href);
TRefType GetKindOfRef(const QString& href);
// After the last "\", then after the last "/", then before the first "#".
QString GetFileNameFromURL(const QString& url);
// Adds the windows-1251 meta tag after the head tag unless the text names that code page.
QString InsertMyKordoToWordMetaToString(const QString& html);

} // namespace ptHtmlFun
