#pragma once
// SQLite's own upper(), lower() and LIKE know the letter case of ASCII letters only; these
// replacements know it for every letter (Cyrillic names among them), as the searches of the
// dictionaries expect: LIKE ignores letter case for all of them alike.

#include <QString>

class QSqlDatabase;

namespace platform::db {

// Replaces upper(), lower() and like() on an open SQLite connection. False, with why, when it
// cannot.
bool installUnicodeCaseFunctions(QSqlDatabase& db, QString* why);

} // namespace platform::db
