#pragma once
// The viewer lays a table out in one piece, whatever its length: a table of ten thousand rows
// keeps the window's thread busy for seconds and one of a hundred thousand for most of a minute,
// while paragraphs are laid out a screen at a time. A table of more cells than kMaxTablePartCells
// is cut, between its rows, into tables of about that many cells, one below the other, each
// opened by the tag that opened the whole table. The parts stand a few pixels apart (and an
// empty line apart in the plain text), and each sizes its columns to its own text.
//
// Cells are counted as the layout makes them: a cell counts the columns it spans, and every row
// of a part is as wide as its widest row, so a row wider than the rows above it begins a part of
// its own when it would make the part too large.

#include <QString>
#include <QStringView>

namespace platform::html {

// The most cells of a table the viewer lays out in one piece: a layout step ends only between
// parts, and a part of this many short cells takes some 40 ms on a loaded machine.
inline constexpr qsizetype kMaxTablePartCells = 1000;

// The most cells of one row: a row of more goes on in rows below it of at most this many cells, so
// that the cut between parts falls within it too. A row of 200,000 cells, which a hostile page may
// hold, would otherwise be one part laid out in one step of ten seconds.
inline constexpr qsizetype kMaxRowCells = 100;

// html with every row of more than maxRowCells cells (see kMaxRowCells) broken into rows of at most
// that many, and every table of more than maxCells cells (its own, not those of tables within it)
// cut into parts: "</table>" and the table's opening tag before the first row that begins once the
// part holds maxCells cells. The rest of the text is unchanged. The text is read once, from start
// to end; comments, scripts, styles and quoted attribute values are passed over.
QString SplitLongTables(QStringView html, qsizetype maxCells = kMaxTablePartCells,
                        qsizetype maxRowCells = kMaxRowCells);

} // namespace platform::html
