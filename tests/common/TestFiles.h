#pragma once
// Whole-file reads and writes for tests.

#include <QByteArray>
#include <QString>

namespace KordoTest {

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Replaces the file with bytes; false when it cannot be written completely.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace KordoTest
