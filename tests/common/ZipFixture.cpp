/*
 * Finds entries in the raw bytes of a ZIP archive and alters their headers in place, or tests a
 * password against an encrypted entry. The lookups go through findRawEntry, whose offsets the
 * other functions use to reach both the central and the local header.
 */
#include "tests/common/ZipFixture.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <stdexcept>

namespace ziptest {

namespace {

// Throws rather than reading beyond the array: with 10 bytes, at may be 8 but not 9.
quint16 u16(const QByteArray& a, qint64 at) {
    if (at < 0 || at + 2 > a.size())
        throw std::out_of_range("zip fixture: read past the end");
    return qFromLittleEndian<quint16>(a.constData() + at);
}

quint32 u32(const QByteArray& a, qint64 at) {
    if (at < 0 || at + 4 > a.size())
        throw std::out_of_range("zip fixture: read past the end");
    return qFromLittleEndian<quint32>(a.constData() + at);
}

// Advances a CRC-32 by one byte, without the usual inversion before and after, as the key schedule
// below needs it. The table is built on the first call.
quint32 crcStep(quint32 crc, quint8 byte) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// The three-key state of traditional ZIP encryption. It is fed first the password, then each
// decrypted byte, so the order of updates matters.
struct Keys {
    quint32 k0 = 0x12345678, k1 = 0x23456789, k2 = 0x34567890;
    void update(quint8 c) {
        k0 = crcStep(k0, c);
        k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
        k2 = crcStep(k2, quint8(k1 >> 24));
    }
    quint8 streamByte() const {
        const quint32 t = (k2 | 2) & 0xFFFF;
        return quint8((t * (t ^ 1)) >> 8);
    }
};

} // namespace

std::optional<RawEntry> findRawEntry(const QByteArray& a, const QString& name) {
    // Expects the 22-byte end record to be the last thing in the archive; one followed by an
    // archive comment is not found.
    const qint64 end = a.size() - 22;
    if (end < 0 || u32(a, end) != 0x06054b50)
        return std::nullopt;
    const quint16 count = u16(a, end + 10);
    qint64 at = u32(a, end + 16);
    for (int i = 0; i < count; ++i) {
        if (u32(a, at) != 0x02014b50)
            return std::nullopt;
        RawEntry e;
        e.flags = u16(a, at + 8);
        e.method = u16(a, at + 10);
        e.dosTime = u16(a, at + 12);
        e.crc = u32(a, at + 16);
        e.compressedSize = u32(a, at + 20);
        const quint16 nameLen = u16(a, at + 28);
        const quint16 extraLen = u16(a, at + 30);
        const quint16 commentLen = u16(a, at + 32);
        const qint64 local = u32(a, at + 42);
        e.name = QString::fromUtf8(a.mid(at + 46, nameLen));
        if (e.name == name) {
            if (u32(a, local) != 0x04034b50)
                return std::nullopt;
            e.centralOffset = at;
            e.localOffset = local;
            // The local header has its own name and extra lengths, which may differ from the
            // central ones. With a local header at 0, a 5-byte name and no extra field, the data
            // starts at 35.
            e.dataOffset = local + 30 + u16(a, local + 26) + u16(a, local + 28);
            return e;
        }
        at += 46 + nameLen + extraLen + commentLen;
    }
    return std::nullopt;
}

bool setDeclaredSize(QByteArray& a, const QString& name, quint32 size) {
    const auto e = findRawEntry(a, name);
    if (!e)
        return false;
    // Only the uncompressed size changes, in both headers; the compressed size and the data stay
    // as they are.
    qToLittleEndian(size, a.data() + e->centralOffset + 24);
    qToLittleEndian(size, a.data() + e->localOffset + 22);
    return true;
}

bool renameEntry(QByteArray& a, const QString& name, const QByteArray& newName) {
    const auto e = findRawEntry(a, name);
    // Lengths are compared in UTF-8 bytes, since a name of another length would shift every later
    // offset.
    if (!e || name.toUtf8().size() != newName.size())
        return false;
    a.replace(e->centralOffset + 46, newName.size(), newName);
    a.replace(e->localOffset + 30, newName.size(), newName);
    return true;
}

// Decrypts the 12-byte encryption header and compares its last byte with the high byte of the CRC
// or of the DOS time. One byte is a weak test, so a wrong password can pass by chance.
bool passesHeaderCheck(const QByteArray& a, const RawEntry& entry, const QByteArray& password) {
    Keys keys;
    for (char c : password)
        keys.update(quint8(c));
    quint8 last = 0;
    for (int i = 0; i < 12; ++i) {
        const quint8 plain = quint8(a.at(entry.dataOffset + i)) ^ keys.streamByte();
        keys.update(plain);
        last = plain;
    }
    return last == quint8(entry.crc >> 24) || last == quint8(entry.dosTime >> 8);
}

// Unlike a result that is merely empty, failure throws, so a missing fixture cannot pass for an
// empty archive.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("zip fixture: cannot read " + path.toStdString());
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        throw std::runtime_error("zip fixture: cannot write " + path.toStdString());
}

} // namespace ziptest
