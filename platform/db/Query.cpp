/*
 * Keeps a statement and its parameter values between runs and holds the rows of the last
 * successful run. open() passes both to Database::query and takes over the result; close() drops
 * the rows but leaves text and values for the next open().
 */
#include "platform/db/Query.h"

#include <QHash>

namespace platform::db {

Query::Query(QString initialSql) : sql_(std::move(initialSql)) {}

void Query::setSql(const QString& sql) {
    close();
    sql_ = sql;
    // Database::query refuses values that have no placeholder, so a value left from the old text
    // would make the next open() fail.
    const QStringList names = placeholderNames(sql_);
    for (auto it = params_.begin(); it != params_.end();) {
        if (names.contains(it.key()))
            ++it;
        else
            it = params_.erase(it);
    }
}

// Takes effect at the next open(); rows already held do not change.
void Query::setParam(const QString& name, const QVariant& value) {
    params_.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

bool Query::open() {
    // Closing first means that a failure below leaves no rows of an earlier run behind.
    close();
    error_.clear();
    if (!database_) {
        error_ = QStringLiteral("the query has no database");
        return false;
    }
    QueryResult r = database_->query(sql_, params_);
    if (!r.ok) {
        error_ = r.error;
        return false;
    }
    result_ = std::move(r);
    active_ = true;
    return true;
}

void Query::close() {
    active_ = false;
    result_ = QueryResult();
}

QVariant Query::value(int row, const QString& field) const {
    const int c = result_.column(field);
    if (c < 0 || row < 0 || row >= rowCount())
        return {};
    return result_.rows.at(row).value(c);
}

// Works on the held rows only, so the column is lost at the next close() or open(). Keys are
// compared as text, letter case included: the number 7 matches the text "7".
void Query::addLookupColumn(const QString& name, const QString& keyField, const QueryResult& other,
                            const QString& otherKey, const QString& otherResult) {
    const int key = result_.column(keyField);
    const int otherKeyColumn = other.column(otherKey);
    const int otherResultColumn = other.column(otherResult);
    QHash<QString, QString> lookup;
    if (otherKeyColumn >= 0 && otherResultColumn >= 0) {
        for (const QVariantList& row : other.rows) {
            const QString k = row.value(otherKeyColumn).toString();
            if (!lookup.contains(k)) // the first matching row wins
                lookup.insert(k, row.value(otherResultColumn).toString());
        }
    }
    result_.columns << name;
    // Every row gets a value even when a field name is unknown, which keeps rows as long as the
    // column list.
    for (QVariantList& row : result_.rows)
        row << (key >= 0 ? lookup.value(row.value(key).toString()) : QString());
}

} // namespace platform::db
