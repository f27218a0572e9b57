#pragma once
// A table cut into parts (SplitLongTables) is shown as one table: each later part is moved up so
// that its first row stands where it would in the whole table. Each part would size its columns to
// its own text: the first is laid out alone at the viewer's width, and every part gets its column
// widths as percentages, so that the parts agree at any width. This is done on the build thread,
// before the first layout: the layout never goes over a part twice.

#include "platform/html/PagePipeline.h"

#include <QTextFormat>

#include <atomic>

class QTextDocument;

namespace platform::html {

// Set on the table format of every part of a cut table but the first.
inline constexpr int kContinuesTableProperty = QTextFormat::UserProperty + 46;

// Marks the later parts of document's cut tables (tables of the same format but for the widths
// their cells ask for, one right after the other) with kContinuesTableProperty and sets the parts
// to meet without a gap, without the whole table's height; a table declared shorter than its rows
// is as tall as they make it. Then, at the page's width, gives the parts of each top-level cut
// table the same column widths, none narrower than its widest word in any part, and has the
// floating tables past some 8,000 pixels of floats stand in the flow. Stops between tables once
// cancelled is set, and past maxCellsLaidOut cells of first parts laid out alone (some 20 µs a
// cell): the tables further down keep their own widths.
inline constexpr qsizetype kMaxCellsLaidOutAlone = 30000;
void JoinCutTables(QTextDocument& document, const PageLayout& page, const std::atomic_bool& cancelled,
                   qsizetype maxCellsLaidOut = kMaxCellsLaidOutAlone);

} // namespace platform::html
