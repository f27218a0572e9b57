/*
 * Reads and writes whole files through QFile, reporting failure by the return value alone.
 */
#include "tests/common/TestFiles.h"

#include <QFile>

namespace KordoTest {

// An empty file and an unreadable one give the same result.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace KordoTest
