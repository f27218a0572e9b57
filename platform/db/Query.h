#pragma once
// A query over a Database that keeps its SQL text and parameter values between runs, as a data
// set of the database module does: a window changes the text, sets the values and opens it; the
// next user finds the query as it was left. Open runs the statement and keeps the rows.

#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform::db {

class Query {
public:
    explicit Query(QString initialSql = {});

    // The database the query runs on; the caller keeps it alive while the query is used.
    void setDatabase(const Database* database) { database_ = database; }
    const Database* database() const { return database_; }

    // The statement text. Setting it closes the query and keeps only the parameter values whose
    // names the new text still uses.
    const QString& sql() const { return sql_; }
    void setSql(const QString& sql);
    // The parameter values, by name without ":".
    const QVariantMap& params() const { return params_; }
    void setParam(const QString& name, const QVariant& value);

    // Runs the statement with the parameters; false, with errorString, when there is no database
    // or the statement fails (the query is closed then).
    bool open();
    void close();
    bool isActive() const { return active_; }
    QString errorString() const { return error_; }

    // The rows of the last successful open; empty while closed.
    const QueryResult& result() const { return result_; }
    int rowCount() const { return static_cast<int>(result_.rows.size()); }
    // The value of a field (any letter case) in a row; invalid when there is no such row or field.
    QVariant value(int row, const QString& field) const;

    // Adds a column that looks up each row's keyField in other's otherKey column and shows that
    // row's otherResult (an empty text when there is no match), as a lookup field does.
    void addLookupColumn(const QString& name, const QString& keyField, const QueryResult& other,
                         const QString& otherKey, const QString& otherResult);

private:
    const Database* database_ = nullptr;
    QString sql_;
    QVariantMap params_;
    QueryResult result_;
    bool active_ = false;
    QString error_;
};

} // namespace platform::db
