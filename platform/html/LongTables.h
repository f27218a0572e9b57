#pragma once
// The viewer lays a table out in one piece, whatever its length: a table of ten thousand rows
// keeps the window's thread busy for seconds and one of a hundred thousand for most of a minute,
// while paragraphs are laid out a screen at a time. A table of more cells than kMaxTablePartCells
// is cut, between its rows, into tables of about that many cells, one below the other, each
// opened by the tag that opened the whole table. The parts stand a few pixels apart (and an
// empty line apart in the plain text), and each sizes its columns to its own text.
//
// Cells are counted as the layout makes them: a cell counts the columns it spans, and every row
// of a part is as wide as its widest row (a part of r rows and c columns holds r·c cells), so a
// row wider than the rows above it begins a part of its own when it would make the part too large.

#include "platform/html/LayoutCost.h"

#include <QString>
#include <QStringView>

namespace platform::html {

// The most cells of a table the viewer lays out in one piece. The layout stops only between the
// parts of a table, and only once it went some 2,000 pixels down: one step lays out that much of
// a table and the part that crosses it. With this many cells to a part, that part stays small
// beside the rest: this many short cells take a few milliseconds.
inline constexpr qsizetype kMaxTablePartCells = 150;

// The most columns of a row of a real table. A row of more, which only a hostile or broken page
// holds (a row of 200,000 cells, say), goes on from there in rows of kWideRowPieceCells columns
// below it, its cells spanning no rows and at most that many columns: in a row that wide every
// cell is a few pixels wide and some lines high, so that 2,000 pixels of such rows would hold ten
// thousand cells and more, laid out in one step of a tenth of a second and more.
inline constexpr qsizetype kMaxRowCells = 100;
inline constexpr qsizetype kWideRowPieceCells = 10;
// The style of the cells of the first short row of such a row: a line along their top marks where
// each of the page's rows begins among the short rows.
inline constexpr char16_t kRecordLineStyle[] =
    u"border-top-width: 2px; border-top-style: solid; border-top-color: #404040";

// html with every row of more than maxRowCells columns going on in rows of at most rowPieceCells
// (see kMaxRowCells), and every table of more than maxCells cells (its own, not those of tables
// within it) cut into parts: "</table>" and the table's opening tag before the first row that
// begins once the part holds maxCells cells. A table within a cell of another costs the layout
// twice its cells for each table around it, and is cut at parts of that many fewer cells. The
// rest of the text is unchanged. The text is read once, from start to end; comments, scripts,
// styles and quoted attribute values are passed over.
QString SplitLongTables(QStringView html, qsizetype maxCells = kMaxTablePartCells,
                        qsizetype maxRowCells = kMaxRowCells, qsizetype rowPieceCells = kWideRowPieceCells,
                        qint64 maxCost = kMaxPartCost);

// Whether a table of html costs its layout more than maxCost (text within its tables weighed as
// SplitLongTables weighs it): it is cut by its cost, and its parts laid out as it is built.
bool HasCostlyTable(QStringView html, qint64 maxCost = kMaxPartCost);

} // namespace platform::html
