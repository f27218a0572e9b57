#pragma once
// Application routines shared by the windows of the program.

#include <QChar>

class TStringList;

namespace ptAppFun {

// --- Lists ---
// Deletes lines from the end until the list holds n lines (none for n <= 0).
void DeleteStringListItemsMoreThen(TStringList& list, int n);

// --- Key-press filters ---
// Keep backspace, "%", "'", "." and the digits; any other key becomes QChar(0).
// The key is changed in place and returned.
QChar InputOnlyDigits(QChar& key);
// The same set plus the decimal comma ",".
QChar InputDigitsAndZpt(QChar& key);

} // namespace ptAppFun
