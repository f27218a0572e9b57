#pragma once
// A table cut into parts (SplitLongTables) is shown as one table: each later part is moved up so
// that its first row stands where it would in the whole table. Each part would size its columns to
// its own text: the first is laid out alone at the viewer's width, and every part gets its column
// widths as percentages, so that the parts agree at any width. This is done on the build thread,
// before the first layout: the layout never goes over a part twice.

#include "platform/html/LayoutPrices.h"
#include "platform/html/PagePipeline.h"

#include <QTextFormat>

#include <atomic>

class QTextDocument;

namespace platform::html {

// Shows each top-level table that costs more than maxCost as its cells, one below the other. Tables
// nested deep cost Qt's layout twice over with every level (it lays a table's cells out once for
// their widths and again at them, and so every table within them): the tables within the cells
// then stand at the top level at half the cost, and are shown so in turn while they cost more;
// the layout steps over top-level text in parts.
void ShowCostlyTablesAsCells(QTextDocument& document, qint64 maxCost = kMaxTopLevelTableCost);

// Marks the later parts of document's cut tables (tables of the same format but for the widths
// their cells ask for, one right after the other) with kContinuesTableProperty and sets the parts
// to meet without a gap, without the whole table's height; a table declared shorter than its rows
// is as tall as they make it. Then, at the page's width, gives the parts of each top-level cut
// table the same column widths, none narrower than its widest word in any part, and has the
// floating tables past some 8,000 pixels of floats stand in the flow; the parts of a table whose
// rows cost the layout much for their height are laid out in groups, with room below each group
// while the layout passes it (TableRoom.h). Each table it lays out alone
// to do so (a first part, a part measured for room, a floating table) is paid for from
// maxCostLaidOut, in the layout's cost (kMaxCostLaidOutAlone, LayoutPrices.h). It stops between tables
// once cancelled is set or that is spent: the tables further down keep their own widths, and the
// floating ones stand in the flow. Returns the least page width at which the widths given keep
// every column as wide as its widest word (0: any): narrower, the layout would break words anywhere.
inline constexpr int kContinuesTableProperty = QTextFormat::UserProperty + 46;
double JoinCutTables(QTextDocument& document, const PageLayout& page, const std::atomic_bool& cancelled,
                     qint64 maxCostLaidOut = kMaxCostLaidOutAlone);

} // namespace platform::html
