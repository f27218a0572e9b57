#include "platform/html/HtmlDecoding.h"

#include "platform/html/HtmlPieces.h"

#include <QStringDecoder>

#include <cctype>

namespace platform::html {
namespace {

// True when one <meta ...> tag (its text between "<meta" and ">", lower case) declares UTF-8,
// as charset=utf-8 or inside content="text/html; charset=utf-8".
bool metaDeclaresUtf8(const QByteArray& tag) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = tag.indexOf("charset", from);
        if (at < 0)
            return false;
        qsizetype i = at + 7;
        from = i;
        while (i < tag.size() && IsHtmlBlank(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && (IsHtmlBlank(tag[i]) || tag[i] == '"' || tag[i] == '\''))
            ++i;
        qsizetype end = i;
        while (end < tag.size() &&
               (std::isalnum(static_cast<unsigned char>(tag[end])) || tag[end] == '-' || tag[end] == '_'))
            ++end;
        const QByteArray name = tag.mid(i, end - i);
        return name == "utf-8" || name == "utf8";
    }
}

} // namespace

HtmlEncoding detectHtmlEncoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return HtmlEncoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return HtmlEncoding::Utf16LeBom;
    if (bytes.startsWith("\xFE\xFF"))
        return HtmlEncoding::Utf16BeBom;
    const QByteArray head = bytes.left(kCharsetScanBytes).toLower();
    qsizetype from = 0;
    while (true) {
        const qsizetype open = head.indexOf("<meta", from);
        if (open < 0)
            break;
        qsizetype close = head.indexOf('>', open);
        if (close < 0)
            close = head.size();
        if (metaDeclaresUtf8(head.mid(open + 5, close - open - 5)))
            return HtmlEncoding::Utf8Meta;
        from = close;
    }
    return HtmlEncoding::Windows1251;
}

QString decodeHtml(const QByteArray& bytes) {
    const HtmlEncoding encoding = detectHtmlEncoding(bytes);
    if (encoding == HtmlEncoding::Windows1251) {
        QStringDecoder decoder("windows-1251");
        if (!decoder.isValid())
            qFatal("The Windows-1251 text codec is not available");
        return decoder(bytes);
    }
    QStringDecoder decoder(encoding == HtmlEncoding::Utf16LeBom   ? QStringConverter::Utf16LE
                           : encoding == HtmlEncoding::Utf16BeBom ? QStringConverter::Utf16BE
                                                                  : QStringConverter::Utf8);
    return decoder(bytes);
}

} // namespace platform::html
