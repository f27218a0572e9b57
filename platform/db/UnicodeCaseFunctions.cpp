/*
 * Replaces SQLite's upper(), lower() and LIKE on one connection with versions that take letter
 * case from QString. SQLite calls the registered functions back while a statement runs, and they
 * return their value or error through the context. All of them change case through one helper, so
 * LIKE and upper() agree on which letters are equal.
 */
#include "platform/db/UnicodeCaseFunctions.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace platform::db {

namespace {

// The one case folding of the database's texts.
QString changedCase(const QString& text, bool upper) {
    return upper ? text.toUpper() : text.toLower();
}

template <bool Upper> void changeCase(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // NULL gives NULL, as with SQLite's own functions.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    // Asked after the text call, so that it counts the bytes of the UTF-16 form; two bytes make
    // one code unit, so 8 bytes are 4 units.
    const int bytes = sqlite3_value_bytes16(argv[0]);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const QString in = QString::fromUtf16(text, bytes / 2);
    const QString out = changedCase(in, Upper);
    // The length comes from the result, which may be longer than the input: "ß" becomes "SS" in
    // upper case. SQLITE_TRANSIENT makes SQLite copy the text before out is destroyed.
    sqlite3_result_text16(context, out.utf16(), static_cast<int>(out.size() * 2), SQLITE_TRANSIENT);
}

QString textOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

// "value LIKE pattern [ESCAPE e]" is like(pattern, value[, e]): SQLite's own matching of "%" and
// "_", on texts whose letters are all brought to upper case first.
void likeIgnoringCase(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    unsigned int escape = 0;
    if (argc == 3) {
        const QString e = textOf(argv[2]);
        const QList<uint> points = e.toUcs4();
        if (points.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        // The pattern is brought to upper case below, so the escape character must be too: with
        // ESCAPE 'x' the pattern 10x% becomes 10X%, and X has to be the escape for % to stay
        // literal.
        escape = changedCase(e, true).toUcs4().value(0, points[0]);
    }
    const QByteArray pattern = changedCase(textOf(argv[0]), true).toUtf8();
    const QByteArray value = changedCase(textOf(argv[1]), true).toUtf8();
    // sqlite3_strlike returns 0 for a match, hence the comparison, which gives SQL 1 for a match
    // and 0 otherwise.
    sqlite3_result_int(context, sqlite3_strlike(pattern.constData(), value.constData(), escape) == 0);
}
} // namespace

bool installUnicodeCaseFunctions(QSqlDatabase& db, QString* why) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is checked first because the handle's data is read below as an sqlite3
    // pointer, which holds only for a driver that stores one.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        *why = QStringLiteral("no SQLite connection handle");
        return false;
    }
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    if (!connection) {
        *why = QStringLiteral("no SQLite connection handle");
        return false;
    }
    // Deterministic tells SQLite that equal arguments give equal results, so it may reuse a value
    // within a statement.
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    // A function is replaced by name and argument count, so like is registered twice: with two
    // arguments, and with three for ESCAPE. The first failure ends the chain, and functions
    // registered before it stay replaced; Database::open closes the connection in that case.
    if (sqlite3_create_function_v2(connection, "upper", 1, flags, nullptr, &changeCase<true>, nullptr,
                                   nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(connection, "lower", 1, flags, nullptr, &changeCase<false>, nullptr,
                                   nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(connection, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   &likeIgnoringCase, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(connection, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   &likeIgnoringCase, nullptr, nullptr, nullptr) != SQLITE_OK) {
        *why = QString::fromUtf8(sqlite3_errmsg(connection));
        return false;
    }
    return true;
}

} // namespace platform::db
