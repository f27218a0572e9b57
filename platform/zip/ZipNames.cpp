/*
 * Turns stored name bytes into text, text into a comparison key, and text into path components fit
 * for creating files below a folder. The functions share no state.
 */
#include "platform/zip/ZipNames.h"

#include <QStringDecoder>

namespace platform::zip {

QString decodeEntryName(const QByteArray& raw) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8.decode(raw);
    if (!utf8.hasError())
        return name;
    QStringDecoder dos("IBM866", QStringDecoder::Flag::Stateless);
    if (dos.isValid())
        return dos.decode(raw);
    return QString::fromLatin1(raw);
}

QString entryLookupKey(const QString& name) {
    QString key = name;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key.toCaseFolded();
}

std::optional<QStringList> safeRelativeComponents(const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char(':'))
            return std::nullopt;
    }
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = normal.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        // split keeps empty parts, so "/a", "a//b" and "a/" each yield one and are rejected, while
        // "a\b" passes as the two components a and b.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
    }
    return parts;
}

} // namespace platform::zip
