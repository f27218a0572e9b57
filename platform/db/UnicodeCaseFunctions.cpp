#include "platform/db/UnicodeCaseFunctions.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace platform::db {

namespace {
template <bool Upper> void changeCase(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const QString in = QString::fromUtf16(text, bytes / 2);
    const QString out = Upper ? in.toUpper() : in.toLower();
    sqlite3_result_text16(context, out.utf16(), static_cast<int>(out.size() * 2), SQLITE_TRANSIENT);
}
} // namespace

bool installUnicodeCaseFunctions(QSqlDatabase& db, QString* why) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        *why = QStringLiteral("no SQLite connection handle");
        return false;
    }
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    if (!connection) {
        *why = QStringLiteral("no SQLite connection handle");
        return false;
    }
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(connection, "upper", 1, flags, nullptr, &changeCase<true>, nullptr,
                                   nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(connection, "lower", 1, flags, nullptr, &changeCase<false>, nullptr,
                                   nullptr, nullptr) != SQLITE_OK) {
        *why = QString::fromUtf8(sqlite3_errmsg(connection));
        return false;
    }
    return true;
}

} // namespace platform::db
