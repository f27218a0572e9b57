#pragma once
// SQLite's own upper() and lower() change ASCII letters only; these replacements change every
// letter (Cyrillic names among them), as the searches of the dictionaries expect.

#include <QString>

class QSqlDatabase;

namespace platform::db {

// Replaces upper() and lower() on an open SQLite connection. False, with why, when it cannot.
bool installUnicodeCaseFunctions(QSqlDatabase& db, QString* why);

} // namespace platform::db
