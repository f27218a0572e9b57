#pragma once
// Qt lays a table out in one piece, whatever its length (ten thousand rows hold the window's thread
// for seconds), while paragraphs are laid out a screen at a time. A table of more cells than
// kMaxTablePartCells is cut between its rows into tables of about that many cells, one below the
// other, each opened by the tag that opened the whole table. Cells are counted as the layout makes
// them: a cell counts the columns it spans, and every row of a part is as wide as its widest row,
// so a row wider than those above begins a part of its own when it would make the part too large.

#include "platform/html/LayoutCost.h"

#include <QString>

namespace platform::html {

// The most cells of a part (kMaxTablePartCells), the most columns of a row of a real table
// (kMaxRowCells) and those of the short rows a wider row goes on in (kWideRowPieceCells, its
// cells spanning no rows and at most that many columns) are in the price list (LayoutPrices.h).

// The style of the cells of the first short row of such a row: a line along their top marks where
// each of the page's rows begins.
inline constexpr char16_t kRecordLineStyle[] =
    u"border-top-width: 2px; border-top-style: solid; border-top-color: #404040";

// html (as CanonicalPage writes it) with its rows of more than maxRowCells columns going on in rows
// of rowPieceCells, and its tables of more than maxCells cells or maxCost cut into parts. Each table
// around a table lays it out twice: the parts of one within another have half the cells for each.
QString SplitLongTables(QStringView html, qsizetype maxCells = kMaxTablePartCells,
                        qsizetype maxRowCells = kMaxRowCells, qsizetype rowPieceCells = kWideRowPieceCells,
                        qint64 maxCost = kMaxPartCost);

// Whether a table of html costs its layout more than kMaxPartCost (text within its tables weighed as
// SplitLongTables weighs it): it is cut by its cost, and its parts laid out as it is built.
bool HasCostlyTable(QStringView html);

} // namespace platform::html
