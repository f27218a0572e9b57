#pragma once
// The bytes of an HTML document as text, as the viewer reads documents from the archive and disk.

#include <QByteArray>
#include <QString>

namespace platform::html {

enum class HtmlEncoding { Utf8Bom, Utf16LeBom, Utf16BeBom, Utf8Meta, Windows1251 };

inline constexpr qsizetype kCharsetScanBytes = 4096;

// The encoding of an HTML document: a byte-order mark first; otherwise a <meta> tag within the
// first kCharsetScanBytes bytes whose charset names UTF-8; otherwise Windows-1251.
HtmlEncoding detectHtmlEncoding(const QByteArray& bytes);

QString decodeHtml(const QByteArray& bytes);

} // namespace platform::html
