/*
 * Parses a binary gettext catalogue into a hash from message id to translation. load finds the
 * byte order from the magic number, reads the string count and the positions of two parallel
 * tables, and pairs entry i of one with entry i of the other. Reads go through Reader, which
 * checks bounds before touching the data. loadFile only adds file access and a size limit.
 */
#include "demo/lib/MoCatalog.h"

#include <QFile>

namespace {

constexpr quint32 MoMagic = 0x950412deu;

// Holds a reference, so the byte array must outlive the reader. bigEndian applies to all later
// reads.
struct Reader {
    const QByteArray& data;
    bool bigEndian = false;

    bool u32(qint64 pos, quint32& value) const {
        if (pos < 0 || pos + 4 > data.size())
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + pos);
        value = bigEndian ? (quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]))
                          : (quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | quint32(p[0]));
        return true;
    }

    // The string of table entry i: its length and offset, checked against the data.
    bool string(quint32 table, quint32 i, QByteArray& out) const {
        quint32 len = 0, off = 0;
        // An entry takes eight bytes, length then offset: entry 3 of a table at 28 starts at 52.
        // The sums are made in 64 bits so that large 32-bit values cannot wrap past the checks.
        const qint64 at = qint64(table) + qint64(i) * 8;
        if (!u32(at, len) || !u32(at + 4, off))
            return false;
        if (qint64(off) + qint64(len) > data.size())
            return false;
        out = data.mid(off, len);
        return true;
    }
};

} // namespace

bool MoCatalog::load(const QByteArray& data) {
    map.clear();
    error.clear();
    Reader r{data};
    quint32 magic = 0;
    if (!r.u32(0, magic)) {
        error = QStringLiteral("catalogue too short");
        return false;
    }
    // The magic number is first read as little-endian; if it does not match, the same four bytes
    // are tried as big-endian, and that order then stays set for the rest.
    if (magic != MoMagic) {
        r.bigEndian = true;
        r.u32(0, magic);
        if (magic != MoMagic) {
            error = QStringLiteral("not a gettext catalogue");
            return false;
        }
    }
    quint32 n = 0, origTable = 0, transTable = 0;
    if (!r.u32(8, n) || !r.u32(12, origTable) || !r.u32(16, transTable)) {
        error = QStringLiteral("truncated header");
        return false;
    }
    // Each string needs an eight-byte entry, so 1000 bytes can describe at most 125; a larger
    // count is refused before the loop.
    if (qint64(n) * 8 > data.size()) {
        error = QStringLiteral("string count exceeds the catalogue size");
        return false;
    }
    for (quint32 i = 0; i < n; ++i) {
        QByteArray id, tr;
        if (!r.string(origTable, i, id) || !r.string(transTable, i, tr)) {
            error = QStringLiteral("string %1 lies outside the catalogue").arg(i);
            map.clear();
            return false;
        }
        // Plural forms are separated by NUL; a context precedes the id, ended by EOT.
        id = id.left(id.indexOf('\0') < 0 ? id.size() : id.indexOf('\0'));
        if (id.isEmpty() || id.contains('\x04'))
            continue; // the header entry, or a message with a context
        tr = tr.left(tr.indexOf('\0') < 0 ? tr.size() : tr.indexOf('\0'));
        // Untranslated messages are left out, so they look the same to translate as unknown ones.
        if (!tr.isEmpty())
            map.insert(QString::fromUtf8(id), QString::fromUtf8(tr));
    }
    return true;
}

bool MoCatalog::loadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    constexpr qint64 MaxSize = 16 * 1024 * 1024;
    // The size is checked before readAll, so an oversized file is not loaded into memory.
    if (f.size() > MaxSize) {
        error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(MaxSize);
        return false;
    }
    return load(f.readAll());
}
