/*
 * Runs a list of SQL statements through a temporary, named Qt connection and hands back the first
 * error as text. The connection exists only during the call, so repeated calls can reuse its name.
 */
#include "tests/common/SqliteFixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace KordoTest {

QString writeSqliteDatabase(const QString& path, const QStringList& statements) {
    const QString connection = QStringLiteral("kordo-test-fixture-writer");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // A failed open is kept in error, which stops the loop below before its first statement.
        if (!db.open())
            error = db.lastError().text();
        QSqlQuery q(db);
        for (const QString& s : statements) {
            if (!error.isEmpty())
                break;
            if (!q.exec(s))
                error = s + QStringLiteral(": ") + q.lastError().text();
        }
        q.finish();
        db.close();
    }
    // The inner block has ended db and q by now; Qt requires that no object still uses a
    // connection when it is removed.
    QSqlDatabase::removeDatabase(connection);
    return error;
}

} // namespace KordoTest
