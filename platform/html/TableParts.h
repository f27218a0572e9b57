#pragma once
// A table cut into parts (see SplitLongTables) is shown as one table. The parts of one table are
// found when its document is built, and each is set to meet the part above it: no margin between
// them, and each later part moved up so that its first row stands where it would stand in the
// whole table (its top border falls on the last row's cell borders above, the border below the
// part above on its own first row's cell borders). Each part would size its columns to its own
// text: the first part is laid out alone, at the width the viewer shows the document at, and every
// part gets its column widths, as percentages of the width the table has to fill, so that the
// parts agree at whatever width the document is laid out at from then on. All this is done before
// the document is first laid out, on the thread that builds it: the layout never goes over a part
// twice.

#include "platform/html/PagePipeline.h"

#include <QTextFormat>

#include <atomic>

class QTextDocument;

namespace platform::html {

// The property of the table format of a part that goes on from the part above it (set on every
// part of a cut table but the first).
inline constexpr int kContinuesTableProperty = QTextFormat::UserProperty + 46;

// Finds the tables of document cut into parts (tables of the same format, one right after the
// other), marks their later parts with kContinuesTableProperty and sets the parts to meet without a
// gap, without the whole table's height. A table declared shorter than its rows take (Qt would draw
// them over what follows, and its layout's steps go on over them) is as tall as they make it. Then,
// at page's width, gives the parts of each table in the root frame the column widths of its first
// part, each widened to the widest word of its column in any part (so that no part breaks a word: a
// row number of more digits than the first part's), and to its widest line where the table has the
// room, as if laid out whole. A table whose words do not fit side by side in its room gets, in
// every part, the width of each column's widest word in pixels: it is as wide as they are together,
// wider than the page, which scrolls, as a browser shows it. A table within a table keeps the
// widths its parts have. Called before the document is laid out; stops between tables once
// cancelled is set.
//
// Laying the first parts out alone takes the build some 20 µs a cell: past maxCellsLaidOut cells
// of first parts in one document (a page of thousands of cut tables), the tables further down keep
// the widths of their parts.
inline constexpr qsizetype kMaxCellsLaidOutAlone = 30000;
void JoinCutTables(QTextDocument& document, const PageLayout& page, const std::atomic_bool& cancelled,
                   qsizetype maxCellsLaidOut = kMaxCellsLaidOutAlone);

} // namespace platform::html
