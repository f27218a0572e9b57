#include "platform/ipc/AnsiPayload.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform::ipc {

namespace {
constexpr const char* CodePage = "windows-1251";

// The encoder substitutes 0x1A for characters it cannot map; the receiver expects "?" there,
// so an unmappable text is converted one code point at a time.
QByteArray encodeWithQuestionMarks(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        QStringEncoder encoder(CodePage);
        const QByteArray one = encoder(QStringView(text).mid(i, len));
        out += encoder.hasError() ? QByteArray("?") : one;
        i += len;
    }
    return out;
}
} // namespace

QByteArray toAnsiZ(const QString& text) {
    QStringEncoder encoder(CodePage);
    QByteArray bytes = encoder(text);
    if (encoder.hasError())
        bytes = encodeWithQuestionMarks(text);
    bytes.append('\0');
    return bytes;
}

QString fromAnsiZ(const QByteArray& bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    QStringDecoder decoder(CodePage);
    return decoder(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace platform::ipc
