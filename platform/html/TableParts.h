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

// Finds the tables of document cut into parts (tables of the same format but for the widths their
// cells ask for, one right after the other), marks their later parts with kContinuesTableProperty and sets
// the parts to meet without a gap, without the whole table's height. A table declared shorter than its rows
// (Qt would draw them over what follows) is as tall as they make it. Then, at the page's width, gives the
// parts of each table in the root frame the column widths of its first part, each widened to the widest word
// of its column in any part (so that no part breaks a word) and, where the table has the room, to its widest
// line. A table whose words do not fit side by side gets, in every part, the width of each column's widest
// word in pixels, wider than the page, as a browser shows it. Stops between tables once cancelled is set, and
// past maxCellsLaidOut cells of first parts laid out alone (some 20 µs a cell): the tables further down keep
// the widths of their parts. Floating tables of the top level past some 8,000 pixels of floats above them,
// laid out alone, stand in the flow: no text goes in one layout step beside them all.
inline constexpr qsizetype kMaxCellsLaidOutAlone = 30000;
void JoinCutTables(QTextDocument& document, const PageLayout& page, const std::atomic_bool& cancelled,
                   qsizetype maxCellsLaidOut = kMaxCellsLaidOutAlone);

} // namespace platform::html
