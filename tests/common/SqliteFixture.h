#pragma once
// Small SQLite databases for tests, written with Qt's SQLite driver.

#include <QString>
#include <QStringList>

namespace KordoTest {

// Creates the database file at path and runs the statements in order. Empty when all went well,
// else the first error.
QString writeSqliteDatabase(const QString& path, const QStringList& statements);

} // namespace KordoTest
