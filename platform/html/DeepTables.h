#pragma once
// Tables nested deep cost Qt's layout twice over with every level: it lays a table's cells out
// once for their widths and again at them, and so every table within them, down to the deepest.
// Ten levels of a small table take a fifth of a second; a page of three hundred of them holds the
// window for seconds at each stretch of its layout. A table deeper than kMaxTableNesting is shown
// as its text: its rows a line each, its cells side by side.

#include <QString>
#include <QtGlobal>

class QTextDocument;

namespace platform::html {

// How many tables deep a table is shown as a table.
inline constexpr int kMaxTableNesting = 4;

// html with the tables nested deeper than maxNesting written as their text: each such table and
// row on a line of its own, a blank between cells. Tags of rows and cells belong to the innermost
// table open, as Qt reads them; a closing table tag closes the innermost one.
QString FlattenDeepTables(const QString& html, int maxNesting = kMaxTableNesting);

// The most a table of the document's top level may cost its layout (LayoutCost.h) once cut: twice
// what a part of a table may cost. Only tables within its cells make more, which no cut reaches.
inline constexpr qint64 kMaxTopLevelTableCost = 50000;

// Shows each table of document's top level that costs more than maxCost as its cells, one below
// the other, each as it was: the tables within them then stand at the top level, each costing
// half of what it did (its table no longer lays it out twice), and are shown so in turn while they
// still cost more; the text of a cell goes on at the top level, where the layout steps over it a
// part at a time.
void ShowCostlyTablesAsCells(QTextDocument& document, qint64 maxCost = kMaxTopLevelTableCost);

} // namespace platform::html
