/*
 * Reads the demonstration archive into memory and writes copies of it with chosen entries replaced
 * or encrypted under another password. The writer is fed from the reader's list, so a copy keeps
 * the names and order. Damage is done separately, on the raw bytes of an archive already on disk.
 */
#include "tests/common/DemoArchive.h"

#include "foundation/Passwords.h"
#include "platform/zip/ZipArchive.h"
#include "tests/common/DemoFolder.h"
#include "tests/common/ZipFixture.h"

#include <QDir>

namespace KordoTest {

namespace {

const QByteArray Key(Passwords::UnZipHtml);

} // namespace

QList<std::pair<QString, QByteArray>> demoArchiveEntries() {
    QList<std::pair<QString, QByteArray>> out;
    platform::zip::ZipReader zip;
    zip.setPassword(Key);
    // An archive that does not open gives an empty list, and writeDemoArchive then adds no
    // entries.
    if (!zip.open(QDir(demoProgramDir()).filePath(QStringLiteral("Data.001"))))
        return out;
    for (const QString& name : zip.entryNames())
        out.append({name, zip.extract(name).data});
    return out;
}

bool writeDemoArchive(const QString& path, const QMap<QString, QByteArray>& replaced,
                      const QString& wrongPassword) {
    platform::zip::ZipWriter w;
    for (const auto& [name, data] : demoArchiveEntries()) {
        // The password is set anew before each addEntry, so the entry after wrongPassword gets the
        // right one again.
        w.setPassword(name == wrongPassword ? QByteArray("not the archive's password") : Key);
        w.addEntry(name, replaced.value(name, data));
    }
    return w.writeTo(path);
}

bool damageArchiveEntry(const QString& path, const QString& entry) {
    QByteArray raw = ziptest::readFile(path);
    const auto e = ziptest::findRawEntry(raw, entry);
    if (!e)
        return false;
    // Bit 0 of the flags marks an encrypted entry, whose compressed size includes a 12-byte
    // encryption header. With a size of 112 the flipped byte is at dataOffset + 12 + 50, past the
    // header.
    const qint64 header = (e->flags & 1) ? 12 : 0;
    const qint64 at = e->dataOffset + header + (e->compressedSize - header) / 2;
    raw[at] = char(raw.at(at) ^ 0x20);
    ziptest::writeFile(path, raw);
    return true;
}

} // namespace KordoTest
