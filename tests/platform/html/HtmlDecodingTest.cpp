/*
 * Runs a table of byte strings through detectHtmlEncoding and decodeHtml, checking the encoding
 * found and the text decoded. Each input is built from a known QString by encoding it, so the
 * expected text is that same string. The cases fix the order of precedence: a byte order mark,
 * then a UTF-8 meta tag near the start, then Windows-1251 as the fallback, which also covers empty
 * input.
 */
#include "platform/html/HtmlDecoding.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include "tests/common/QStringPrinter.h"

using platform::html::decodeHtml;
using platform::html::detectHtmlEncoding;
using platform::html::HtmlEncoding;

namespace {

QByteArray cp1251(const QString& s) {
    QStringEncoder encoder("windows-1251");
    return encoder(s);
}

// WriteBom is needed because QStringEncoder writes no byte order mark by default, and these cases
// are detected by it.
QByteArray utf16(const QString& s, QStringConverter::Encoding e) {
    QStringEncoder encoder(e, QStringConverter::Flag::WriteBom);
    return encoder(s);
}

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    HtmlEncoding encoding;
    QString text;
};

TEST(HtmlDecoding, DetectsByteOrderMarkThenUtf8MetaElseWindows1251) {
    // The Cyrillic letters and the dash encode differently in each encoding used here; pure ASCII
    // would decode alike as UTF-8 and Windows-1251 and hide a wrong choice.
    const QString body = QStringLiteral("<p>Таможенная пошлина — 5%</p>");
    const QString metaHttpEquiv = QStringLiteral(
        "<head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\"></head>");
    const QString metaCharset = QStringLiteral("<head><meta charset = 'utf8' /></head>");
    const QString meta1251 = QStringLiteral(
        "<head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\"></head>");
    // A space is one byte in Windows-1251, so a tag after this padding starts at offset
    // kCharsetScanBytes, the first byte past the scanned head.
    const QString padding(int(platform::html::kCharsetScanBytes), u' ');
    const QString textMentionsCharset = QStringLiteral("<p>charset=utf-8</p>") + body;

    const DecodeCase cases[] = {
        {"plain bytes are Windows-1251", cp1251(body), HtmlEncoding::Windows1251, body},
        {"meta naming windows-1251", cp1251(meta1251 + body), HtmlEncoding::Windows1251, meta1251 + body},
        {"http-equiv meta naming UTF-8", (metaHttpEquiv + body).toUtf8(), HtmlEncoding::Utf8Meta,
         metaHttpEquiv + body},
        {"charset meta, blanks and quotes", (metaCharset + body).toUtf8(), HtmlEncoding::Utf8Meta,
         metaCharset + body},
        {"UTF-8 outside a meta tag does not count", cp1251(textMentionsCharset), HtmlEncoding::Windows1251,
         textMentionsCharset},
        {"meta beyond the scanned head", cp1251(padding + QStringLiteral("<meta charset=utf-8>") + body),
         HtmlEncoding::Windows1251, padding + QStringLiteral("<meta charset=utf-8>") + body},
        {"UTF-8 BOM wins over a 1251 meta", QByteArray("\xEF\xBB\xBF") + (meta1251 + body).toUtf8(),
         HtmlEncoding::Utf8Bom, meta1251 + body},
        {"UTF-16LE BOM", utf16(body, QStringConverter::Utf16LE), HtmlEncoding::Utf16LeBom, body},
        {"UTF-16BE BOM", utf16(body, QStringConverter::Utf16BE), HtmlEncoding::Utf16BeBom, body},
        {"empty", QByteArray(), HtmlEncoding::Windows1251, QString()},
    };
    // The expected text holds no U+FEFF, so decodeHtml must also drop the byte order mark.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectHtmlEncoding(c.bytes), c.encoding);
        EXPECT_EQ(decodeHtml(c.bytes), c.text);
    }
}

} // namespace
