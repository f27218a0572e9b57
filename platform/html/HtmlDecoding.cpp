/*
 * Turns the raw bytes of a document into a QString. decodeHtml first asks detectHtmlEncoding for
 * one of five answers, drawn from the leading bytes or else from the tags near the start, and then
 * builds the decoder that the answer calls for.
 */
#include "platform/html/HtmlDecoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace platform::html {

HtmlEncoding detectHtmlEncoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return HtmlEncoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return HtmlEncoding::Utf16LeBom;
    if (bytes.startsWith("\xFE\xFF"))
        return HtmlEncoding::Utf16BeBom;
    // Of each <meta ...> tag (its text up to ">"), the first "charset" followed by "=" counts: as
    // charset=utf-8, or inside content="text/html; charset=utf-8".
    static const QRegularExpression meta(QStringLiteral("<meta([^>]*)"));
    static const QRegularExpression charset(
        QStringLiteral("charset[ \\t\\n\\r\\f]*=[ \\t\\n\\r\\f\"']*([a-z0-9_-]*)"));
    // Latin-1 maps each byte to one character, so the search works before the encoding is known;
    // lower case lets the patterns match tags in any case. A tag that names another charset does
    // not end the search, as a later one may still name UTF-8.
    for (const QRegularExpressionMatch& m :
         meta.globalMatch(QString::fromLatin1(bytes.left(kCharsetScanBytes)).toLower())) {
        const QString name = charset.match(m.capturedView(1)).captured(1);
        if (name == u"utf-8" || name == u"utf8")
            return HtmlEncoding::Utf8Meta;
    }
    return HtmlEncoding::Windows1251;
}

QString decodeHtml(const QByteArray& bytes) {
    const HtmlEncoding encoding = detectHtmlEncoding(bytes);
    QStringDecoder decoder =
        encoding == HtmlEncoding::Windows1251  ? QStringDecoder("windows-1251")
        : encoding == HtmlEncoding::Utf16LeBom ? QStringDecoder(QStringConverter::Utf16LE)
        : encoding == HtmlEncoding::Utf16BeBom ? QStringDecoder(QStringConverter::Utf16BE)
                                               : QStringDecoder(QStringConverter::Utf8);
    if (!decoder.isValid()) // only a codec found by its name may be missing
        qFatal("The Windows-1251 text codec is not available");
    return decoder(bytes);
}

} // namespace platform::html
