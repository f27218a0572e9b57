#pragma once
// The dictionary database: an SQLite file in a folder, opened read-only. Queries take named
// parameters (":Name") and return their rows whole, or an error text; nothing here throws.
// A Database is used from the thread that opened it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace platform::db {

inline constexpr const char* DefaultDatabaseFileName = "NsiGtk.sqlite";

struct QueryResult {
    bool ok = false;
    QStringList columns;      // column names in the order of the select list
    QList<QVariantList> rows; // one list of values a row, in the order of columns
    QString error;            // why the query failed
    // The index of a column, looked up without regard to letter case; -1 when absent.
    int column(const QString& name) const;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens "<folder>/<fileName>" read-only and checks that it is an SQLite database.
    // False, with errorString, when the folder or file is missing or the file is damaged.
    bool open(const QString& folder, const QString& fileName = QString::fromLatin1(DefaultDatabaseFileName));
    void close();
    bool isOpen() const;
    QString errorString() const { return error_; }
    QString filePath() const { return filePath_; }
    // The name of the open connection, new for every opening; empty while closed.
    QString connectionName() const { return connectionName_; }

    // Runs one statement. params maps placeholder names (with or without the leading ":") to
    // values; every placeholder of the statement must get a value and every value a placeholder.
    // The text functions upper() and lower() treat every letter, not only ASCII ones.
    QueryResult query(const QString& sql, const QVariantMap& params = {}) const;

private:
    QString connectionName_;
    QString filePath_;
    QString error_;
};

// The placeholder names (without ":") of a statement, in order of first use, ignoring text in
// quotes and comments.
QStringList placeholderNames(const QString& sql);

} // namespace platform::db
