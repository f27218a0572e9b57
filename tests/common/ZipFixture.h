#pragma once
// Reading the raw layout of a small ZIP file, for tests that damage archives on purpose or need
// to know whether a password passes the traditional PKWARE header check.

#include <QByteArray>
#include <QString>
#include <optional>

namespace ziptest {

struct RawEntry {
    QString name;
    quint16 flags = 0;
    quint16 method = 0;
    quint16 dosTime = 0;
    quint32 crc = 0;
    qint64 compressedSize = 0;
    qint64 dataOffset = 0;    // first byte after the local header (the encryption header, when encrypted)
    qint64 centralOffset = 0; // its central directory record
    qint64 localOffset = 0;   // its local header
};

// The central directory record of the entry with this exact name (archives without a comment).
std::optional<RawEntry> findRawEntry(const QByteArray& archive, const QString& name);

// Sets the uncompressed size the entry declares, in its central directory record and its local
// header. False when the entry is not there.
bool setDeclaredSize(QByteArray& archive, const QString& name, quint32 size);
// Gives the entry another name of the same length, in both places. False when the entry is not
// there or the lengths differ.
bool renameEntry(QByteArray& archive, const QString& name, const QByteArray& newName);

// Whether password decrypts the 12-byte encryption header of entry to a valid check byte.
bool passesHeaderCheck(const QByteArray& archive, const RawEntry& entry, const QByteArray& password);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);

} // namespace ziptest
