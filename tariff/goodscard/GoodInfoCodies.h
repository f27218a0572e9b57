#pragma once
// The goods card's list of codes as read from a spreadsheet's first column.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace GoodInfo {

// The codes of a spreadsheet saved as CSV: the first column's texts, trimmed, from the first row
// down to the first empty cell. Quoted cells (which may hold separators, doubled quotes and line
// breaks), commas, semicolons and tabs as separators, UTF-8 (with or without a byte-order mark)
// or windows-1251 text. A cell of several lines gives one code, its lines joined by blanks.
QStringList CodesFromCsv(const QByteArray& csv);

// The code list holds at most this many codes: its joint report builds a whole goods report for
// each of them.
inline constexpr qsizetype MaxListCodes = 1000;

struct ImportedCodes {
    QStringList codes;      // the first codes of the column, at most the bound
    qsizetype left = 0;     // the codes of the column beyond the bound
    bool cancelled = false; // the reading was ended by the progress callback; nothing was taken
};

// The codes of a spreadsheet saved as CSV, read as CodesFromCsv reads them, keeping the first
// `max` and only counting the rest. `progress`, when given, is told now and then how far the
// reading has come (0 to 1000); answering false ends it with nothing taken.
ImportedCodes ImportCodesFromCsv(const QByteArray& csv, qsizetype max,
                                 const std::function<bool(int permille)>& progress = {});

// The message for codes left out by the bound; empty when none were.
QString LeftCodesMessage(const ImportedCodes& imported);

// A goods code is ten digits, blanks between them allowed ("0101 21 000 0"). A spreadsheet keeps a
// code column as numbers and so drops the leading zero of every code of chapters 01 to 09: a cell
// of nine digits alone is that code, and gets its zero back. Any other cell stays as it is.
QString CodeFromCell(const QString& cell);

// Whether the line is a goods code as CodeFromCell gives it.
bool IsGoodsCode(const QString& line);

// The message naming the lines that are not goods codes (the first few and their count); empty
// when every line is one.
QString NotCodesMessage(const QStringList& lines);

// The memo text for the codes: one code a line and one empty line after the last; empty when
// there is no code.
QString CodesToMemoText(const QStringList& codes);

} // namespace GoodInfo
