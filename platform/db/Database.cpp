/*
 * Opens an SQLite file read-only as a named Qt connection and runs statements on it, handing back
 * complete copies of the rows. The object holds only the connection's name, and query() and
 * close() look the connection up by it; an empty name means closed. open() publishes the name only
 * after the schema could be read and the case functions were installed, so a failed open leaves
 * the object closed with error_ set. A failed query() leaves error_ alone and reports in its own
 * result. Before binding, the placeholders found in the SQL are matched against the given values
 * in both directions.
 */
#include "platform/db/Database.h"

#include "platform/db/UnicodeCaseFunctions.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace platform::db {

namespace {
// Shared by all Database objects, so that no two openings in the process use the same connection
// name; Qt would replace an existing connection of that name. Relaxed order is enough because only
// the uniqueness of the number matters.
QAtomicInteger<quint64> connectionCounter;

QString sqlErrorText(const QSqlError& e) {
    const QString text = e.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

// ok keeps its default false, and the result has neither columns nor rows.
QueryResult failed(const QString& error) {
    QueryResult r;
    r.error = error;
    return r;
}
} // namespace

// When two columns have the same name, the leftmost one is found.
int QueryResult::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Scans the text once, skipping whole quoted pieces and comments. For "a = :Id and b = ':x' or c =
// :Id" it returns just Id: the second use is a duplicate and :x lies in quotes. Names keep their
// letter case, so :id and :Id are two parameters.
QStringList placeholderNames(const QString& sql) {
    QStringList names;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // A doubled quote needs no case of its own: 'it''s' is read as two literals side by side,
        // which skips the same text. An unclosed quote runs to the end of the statement.
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const QChar close = c == '[' ? QChar(']') : c;
            ++i;
            while (i < n && sql.at(i) != close)
                ++i;
        } else if (c == '-' && i + 1 < n && sql.at(i + 1) == '-') {
            while (i < n && sql.at(i) != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql.at(i + 1) == '*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == ':' && i + 1 < n && (sql.at(i + 1).isLetterOrNumber() || sql.at(i + 1) == '_')) {
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == '_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name))
                names << name;
            // Steps back to the name's last character, since the loop adds one. With ":Id" at 5, j
            // is 8, the name is the 2 characters from 6, and scanning goes on at 8.
            i = j - 1;
        }
    }
    return names;
}

Database::Database() = default;

Database::~Database() {
    close();
}

// Any earlier connection is closed first, so it is gone even when this opening fails.
bool Database::open(const QString& folder, const QString& fileName) {
    close();
    error_.clear();
    if (!QFileInfo(folder).isDir()) {
        error_ =
            QStringLiteral("the database folder %1 does not exist").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        error_ = QStringLiteral("the database file %1 is missing or unreadable")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        error_ = QStringLiteral("the SQLite driver of Qt SQL is not installed");
        return false;
    }

    const QString name = QStringLiteral("kordo-db-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    // The inner block makes db and check go out of scope before removeDatabase() below; Qt needs
    // every handle of a connection gone before it is removed.
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error_ = QStringLiteral("cannot open %1: %2")
                         .arg(QDir::toNativeSeparators(path), sqlErrorText(db.lastError()));
        } else {
            // Opening is lazy: only reading the schema tells a damaged file.
            QSqlQuery check(db);
            const bool readable =
                check.exec(QStringLiteral("select count(*) from sqlite_master")) && check.next();
            // Read before finish(), which may reset the query's error.
            const QString checkError = readable ? QString() : sqlErrorText(check.lastError());
            // SQLite changes no function while a statement runs.
            check.finish();
            if (!readable) {
                error_ = QStringLiteral("%1 is not a readable database: %2")
                             .arg(QDir::toNativeSeparators(path), checkError);
            } else if (QString why; !installUnicodeCaseFunctions(db, &why)) {
                error_ = QStringLiteral("cannot prepare %1: %2").arg(QDir::toNativeSeparators(path), why);
            } else {
                opened = true;
            }
        }
        if (!opened)
            db.close();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    connectionName_ = name;
    filePath_ = path;
    return true;
}

// May be called repeatedly; error_ is kept, so the reason of a failed open outlives it. The block
// again drops the handle before the connection is removed.
void Database::close() {
    if (connectionName_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
    filePath_.clear();
}

bool Database::isOpen() const {
    return !connectionName_.isEmpty();
}

QueryResult Database::query(const QString& sql, const QVariantMap& params) const {
    if (connectionName_.isEmpty())
        return failed(QStringLiteral("the database is not open"));
    // The false keeps Qt from opening the connection anew as a side effect of looking it up.
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.isOpen())
        return failed(QStringLiteral("the database is not open"));

    QVariantMap values;
    // Brings ":Id" and "Id" to the same key. If both are given, "Id" wins, as it sorts after ":Id"
    // in the map.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString key = it.key().startsWith(':') ? it.key().mid(1) : it.key();
        values.insert(key, it.value());
    }
    const QStringList names = placeholderNames(sql);
    for (const QString& name : names)
        if (!values.contains(name))
            return failed(QStringLiteral("no value for the parameter :%1").arg(name));
    // A value without a placeholder is refused too, so a misspelt name gives an error instead of
    // being ignored.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!names.contains(it.key()))
            return failed(QStringLiteral("the statement has no parameter :%1").arg(it.key()));

    QSqlQuery q(db);
    // Rows are read once, front to back, and copied below, so Qt need not cache them as well. This
    // has to be set before the statement runs.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return failed(sqlErrorText(q.lastError()));
    for (const QString& name : names)
        q.bindValue(QLatin1Char(':') + name, values.value(name));
    if (!q.exec())
        return failed(sqlErrorText(q.lastError()));

    QueryResult r;
    // Taken from the statement and not from a row, so a result without rows still has its column
    // names.
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        r.columns << record.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << q.value(i);
        r.rows << row;
    }
    // next() returns false both at the end and on an error; only lastError() tells them apart. On
    // an error the rows read so far are dropped.
    if (q.lastError().isValid())
        return failed(sqlErrorText(q.lastError()));
    r.ok = true;
    return r;
}

} // namespace platform::db
