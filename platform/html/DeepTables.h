#pragma once
// Tables nested deep cost Qt's layout twice over with every level: it lays a table's cells out
// once for their widths and again at them, and so every table within them.

#include <QtGlobal>

class QTextDocument;

namespace platform::html {

// How many tables deep a table is shown as a table: CanonicalPage writes one deeper as its text.
inline constexpr int kMaxTableNesting = 4;

// The most a top-level table may cost once cut (LayoutCost.h): twice a part. Only tables within
// its cells, which no cut reaches, make more.
inline constexpr qint64 kMaxTopLevelTableCost = 50000;

// Shows each top-level table that costs more than maxCost as its cells, one below the other: the
// tables within them then stand at the top level at half the cost (no table lays them out twice),
// and are shown so in turn while they cost more; the layout steps over top-level text in parts.
void ShowCostlyTablesAsCells(QTextDocument& document, qint64 maxCost = kMaxTopLevelTableCost);

} // namespace platform::html
