#pragma once
// Copies of the demonstration "Data.001" with entries changed or damaged on purpose.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace KordoTest {

// The entries of the demonstration archive, in archive order, as their bytes.
QList<std::pair<QString, QByteArray>> demoArchiveEntries();

// Writes the demonstration archive to path, with the bytes of `replaced` in place of those
// entries' and the entry wrongPassword (when given) encrypted with another password. False when
// it could not be written.
bool writeDemoArchive(const QString& path, const QMap<QString, QByteArray>& replaced = {},
                      const QString& wrongPassword = {});

// Flips one byte in the middle of an entry's compressed data in the archive at path, so that its
// check fails on reading. False when the entry is not there.
bool damageArchiveEntry(const QString& path, const QString& entry);

} // namespace KordoTest
