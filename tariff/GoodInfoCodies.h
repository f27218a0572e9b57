#pragma once
// The goods card's list of codes: the joint report of every listed code, and the codes read from
// a spreadsheet's first column.

#include "tariff/GoodInfoCard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace GoodInfo {

// The report of the code list, one block per memo line followed by a row of asterisks. Each line's
// digits form its code (a line without digits gives an empty block); each code's block is built
// for that code: the act aggregator, the code chain and every payment line run for it. Afterwards
// the card's own query is refilled into cardLines, so every global describes the card's code
// again. The whole text is wrapped in an HTML page that names its charset (windows-1251, the
// bytes the report file is written in), unless it is blank: then the result is empty.
QString CodiesInfoReport(const QStringList& memoLines, const TGoodInfoQuery& card, TGoodInfoLines& cardLines);

// The codes of a spreadsheet saved as CSV: the first column's texts, trimmed, from the first row
// down to the first empty cell. Quoted cells, commas, semicolons and tabs as separators, UTF-8
// (with or without a byte-order mark) or windows-1251 text.
QStringList CodesFromCsv(const QByteArray& csv);

// The memo text for the codes: one code a line and one empty line after the last; empty when
// there is no code.
QString CodesToMemoText(const QStringList& codes);

} // namespace GoodInfo
