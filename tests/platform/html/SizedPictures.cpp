/*
 * Turns a picture's name into its bytes and keeps them, so that asking for the same name again
 * costs only a lookup. SizedPicture drops what follows a "~", looks in its cache, reads the name
 * with one pattern and passes size and count to the maker for that kind; a plain size becomes a
 * green PNG. MakeSizedPictures finds such names in a page and calls SizedPicture just to fill the
 * cache. That cache is a static hash without a lock, so calls must not overlap across threads.
 */
#include "tests/platform/html/SizedPictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>

namespace KordoTest {

namespace {

QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A progressive JPEG of one grey of size, with its last scan repeated up to scans scans.
QByteArray scansJpeg(QSize size, qint64 scans) {
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    const QByteArray jpeg = encoded(image, "jpeg", true);
    const auto byte = [&](qsizetype i) { return uchar(jpeg[i]); };
    qsizetype lastScan = -1, end = -1;
    for (qsizetype i = 2; i + 1 < jpeg.size();) {
        if (byte(i) != 0xFF || byte(i + 1) == 0xFF) {
            ++i;
            continue;
        }
        if (byte(i + 1) == 0xD9) {
            end = i;
            break;
        }
        if (i + 3 >= jpeg.size())
            break;
        const bool scan = byte(i + 1) == 0xDA;
        if (scan)
            lastScan = i;
        // The length counts its own two bytes but not the marker's two: 0x00 0x0B moves i on by 2
        // + 11 = 13.
        i += 2 + ((qsizetype(byte(i + 2)) << 8) | byte(i + 3));
        // A scan's data has no length of its own, so it is searched for the next marker. 0xFF 0x00
        // stands for a data byte and 0xFF 0xD0 to 0xD7 are restart marks within the scan: stopping
        // at either would cut the scan short.
        while (scan && i + 1 < jpeg.size() &&
               !(byte(i) == 0xFF && byte(i + 1) != 0 && (byte(i + 1) < 0xD0 || byte(i + 1) > 0xD7)))
            ++i;
    }
    if (lastScan < 0 || end < 0)
        return jpeg;
    qint64 made = 0; // scans of the picture as written
    for (qsizetype at = jpeg.indexOf("\xFF\xDA", 0); at >= 0 && at < end;
         at = jpeg.indexOf("\xFF\xDA", at + 2))
        ++made;
    const QByteArray last = jpeg.mid(lastScan, end - lastScan);
    QByteArray out = jpeg.left(end);
    out.reserve(end + last.size() * std::max<qint64>(0, scans - made) + 2);
    // With 10 scans written, a count of 1000 adds 990 copies and a count of 5 adds none.
    for (qint64 i = made; i < scans; ++i)
        out += last;
    return out + jpeg.mid(end);
}

// A GIF of size whose every one of frames frames is a pixel at its corner.
QByteArray framesGif(QSize size, qint64 frames) {
    QByteArray gif("GIF89a");
    const auto word = [&](int v) {
        gif += char(v & 0xFF);
        gif += char(v >> 8);
    };
    word(size.width());
    word(size.height());
    gif += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9); // two colours
    for (qint64 i = 0; i < frames; ++i) {
        gif += QByteArray("\x21\xf9\x04\x00\x00\x00\x00\x00", 8); // no delay
        gif += char(0x2C);
        word(0);
        word(0);
        word(1);
        word(1);
        gif += QByteArray("\x00\x02\x02\x44\x01\x00", 6); // the codes: clear, 0, end
    }
    return gif + char(0x3B);
}

// An XPM of size of colours colours, a line of pixels in each.
QByteArray coloursXpm(QSize size, qint64 colours) {
    constexpr int kChars = 4; // a pixel's characters: 64^4 colours at most
    // Digits of base 64, the lowest first, from '0' to 'o', a range without the quote that ends a
    // line: 65 gives "1100".
    const auto code = [](qint64 n) {
        QByteArray c;
        for (int i = 0; i < kChars; ++i, n /= 64)
            c += char('0' + n % 64);
        return c;
    };
    QByteArray xpm = "/* XPM */\nstatic char* p[] = {\n\"" + QByteArray::number(size.width()) + ' ' +
                     QByteArray::number(size.height()) + ' ' + QByteArray::number(colours) + ' ' +
                     QByteArray::number(kChars) + "\",\n";
    // Starting at 0x100000 keeps each colour at six hex digits, and the remainder keeps it within
    // 0xFFFFFF: 255 gives 1000ff.
    for (qint64 i = 0; i < colours; ++i)
        xpm += '"' + code(i) + " c #" + QByteArray::number(0x100000 + i % 0xF00000, 16) + "\",\n";
    for (int y = 0; y < size.height(); ++y)
        xpm += '"' + code(y % colours).repeated(size.width()) + "\",\n";
    return xpm + "};\n";
}

// A PNG whose header claims size, followed by the data of one pixel.
QByteArray claimingPng(QSize size) {
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::darkGreen);
    QByteArray png = encoded(one, "png");
    // The header's chunk: its type at 12, its width and height at 16 and 20, its check sum at 29.
    const auto put = [&](qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    put(16, quint32(size.width()));
    put(20, quint32(size.height()));
    // The sum covers the chunk's type and data, bytes 12 to 28, so it is taken after both sides
    // are written.
    quint32 crc = 0xFFFFFFFF;
    for (qsizetype i = 12; i < 29; ++i) {
        crc ^= uchar(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    put(29, ~crc);
    return png;
}

} // namespace

QByteArray SizedPicture(const QString& given) {
    const QString name = given.section(u'~', 0, 0);
    static QHash<QString, QByteArray> made;
    if (const auto it = made.constFind(name); it != made.constEnd())
        return *it;
    // The extension is accepted but chooses no format: "64x64.jpg" is a PNG too.
    static const QRegularExpression sized(
        QStringLiteral("^(?:(scans|frames|colours)-(\\d{1,7})-|(claims)-)?(\\d{1,5})x(\\d{1,5})(\\.\\w+)?$"));
    const QRegularExpressionMatch match = sized.match(name);
    QByteArray bytes;
    const QSize size(match.hasMatch() ? match.captured(4).toInt() : 0,
                     match.hasMatch() ? match.captured(5).toInt() : 0);
    const QString kind = match.captured(1) + match.captured(3);
    const qint64 n = match.captured(2).toLongLong();
    // Tested before the limit on pixels, as only one pixel is encoded however large the claim.
    if (kind == u"claims" && !size.isEmpty()) {
        bytes = claimingPng(size);
    } else if (!size.isEmpty() && qint64(size.width()) * size.height() <= 25'000'000 && n <= 1'000'000) {
        if (kind == u"scans") {
            bytes = scansJpeg(size, n);
        } else if (kind == u"frames") {
            bytes = framesGif(size, n);
        } else if (kind == u"colours") {
            // At least one colour, since a row's colour is its number modulo the count.
            bytes = coloursXpm(size, std::max<qint64>(1, n));
        } else {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            bytes = encoded(image, "png");
        }
    }
    // Names that match nothing or ask for too much are kept too, with empty bytes.
    made.insert(name, bytes);
    return bytes;
}

void MakeSizedPictures(const QString& html) {
    // Has no anchors, so names are found inside attributes, and it stops before a "~", which gives
    // the key SizedPicture uses.
    static const QRegularExpression named(
        QStringLiteral("\\b(?:(?:scans|frames|colours)-\\d{1,7}-|claims-)?\\d{1,5}x\\d{1,5}\\.\\w+"));
    for (auto it = named.globalMatch(html); it.hasNext();)
        SizedPicture(it.next().captured(0));
}

} // namespace KordoTest
