#pragma once
// The viewer lays a table out in one piece, whatever its length: a table of ten thousand rows
// keeps the window's thread busy for seconds and one of a hundred thousand for most of a minute,
// while paragraphs are laid out a screen at a time. A table of more cells than kMaxTablePartCells
// is cut, between its rows, into tables of about that many cells, one below the other, each
// opened by the tag that opened the whole table. The parts stand a few pixels apart (and an
// empty line apart in the plain text), and each sizes its columns to its own text.

#include <QString>
#include <QStringView>

namespace platform::html {

// The most cells of a table the viewer lays out in one piece: a layout step ends only between
// parts, and a part of this many short cells takes some 40 ms on a loaded machine.
inline constexpr qsizetype kMaxTablePartCells = 1000;

// html with every table of more than maxCells cells (its own, not those of tables within it) cut
// into parts: "</table>" and the table's opening tag before the first row that begins once the
// part holds maxCells cells. The rest of the text is unchanged. The text is read once, from start to end;
// comments, scripts, styles and quoted attribute values are passed over.
QString SplitLongTables(QStringView html, qsizetype maxCells = kMaxTablePartCells);

} // namespace platform::html
