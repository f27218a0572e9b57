#include "tests/platform/html/SizedPictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

namespace KordoTest {

QByteArray SizedPicture(const QString& name) {
    static QHash<QString, QByteArray> made;
    if (const auto it = made.constFind(name); it != made.constEnd())
        return *it;
    static const QRegularExpression sized(QStringLiteral("^(\\d{1,5})x(\\d{1,5})(\\.png)?$"));
    const QRegularExpressionMatch match = sized.match(name);
    QByteArray bytes;
    const qint64 width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const qint64 height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width > 0 && height > 0 && width * height <= 25'000'000) {
        QImage image(int(width), int(height), QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    made.insert(name, bytes);
    return bytes;
}

void MakeSizedPictures(const QString& html) {
    static const QRegularExpression named(QStringLiteral("\\b\\d{1,5}x\\d{1,5}\\.png"));
    for (auto it = named.globalMatch(html); it.hasNext();)
        SizedPicture(it.next().captured(0));
}

} // namespace KordoTest
