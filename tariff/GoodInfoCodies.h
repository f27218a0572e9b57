#pragma once
// The goods card's list of codes as read from a spreadsheet's first column.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace GoodInfo {

// The codes of a spreadsheet saved as CSV: the first column's texts, trimmed, from the first row
// down to the first empty cell. Quoted cells (which may hold separators, doubled quotes and line
// breaks), commas, semicolons and tabs as separators, UTF-8 (with or without a byte-order mark)
// or windows-1251 text. A cell of several lines gives one code, its lines joined by blanks.
QStringList CodesFromCsv(const QByteArray& csv);

// The memo text for the codes: one code a line and one empty line after the last; empty when
// there is no code.
QString CodesToMemoText(const QStringList& codes);

} // namespace GoodInfo
