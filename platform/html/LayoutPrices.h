#pragma once
// The price list of Qt's layout time: every tuned number by which the viewer bounds what
// QTextDocumentLayout (Qt 6.4) does on the window's thread, each with what was laid out to find it.
// A price is in units of about a microsecond of that layout in the narrowest column a page can
// make (a table's column a character wide: a character a line), where a plain character costs one;
// a thing costs the same wherever it is counted (LayoutCost.h reads a page's text by these prices;
// the parts of lines that never wrap are weighed by them, LongBlocks.h). `layoutprices`
// (tools/htmlbench) lays each thing out again, in the narrowest column and in lines that never
// wrap, and prints the price it finds beside the list's: measure again there before changing one.
// Its figures quoted below are of two runs on a machine at a load of 40 to 47 (8 cores), where a
// plain character in the narrowest column took 0.7 to 0.9 µs.

#include "platform/threads/SanitizerSlowdown.h"

#include <QtGlobal>

namespace platform::html {

// ---- What each thing costs, in units (a plain character: 1).
// A plain character; a character of a long word costs one more for each kWordStep characters of
// the word before it: a word of L letters costs L + L²/80, an upper bound (words of 400 letters:
// 840 to 1,080 units measured, 2,401 priced; a row of 30 cells of ten 3,990-letter words held the window's
// thread 5-6 s before rows were cut by this cost).
inline constexpr qint64 kCharacterCost = 1;
inline constexpr qint64 kWordStep = 40;
// A line break: a cell of 700,000 lines went on in parts of 5,000 lines at 4 units a break, a step
// of 100 ms each; at 16, in parts of 1,500 lines, some 40 ms (measured: 12 to 13).
inline constexpr qint64 kLineBreakCost = 16;
// An image of a declared size, wherever it stands: 10,000 images of 16 by 16 pixels, each with
// "abcd " after it, 20 a paragraph, in the narrowest column: 14 to 15 units each (12.7 at 100 a
// paragraph, 8 alone in its paragraph once the paragraph is paid); 40,000 in preformatted lines of
// 200: 7.7 units each (57 to 67 of those lines' own characters). A line of images that never wraps
// cut at 2,048 characters held the window 110 ms before images were counted at 10.
inline constexpr qint64 kImageCost = 10;
// A paragraph or list item (measured: 12.4 to 12.8, "<p>abcd</p>" 10,000 times); a table's cell,
// its paragraph counted apart (measured with it: 26 to 26.5 against 28, a table of 2,500 rows of
// one cell).
inline constexpr qint64 kBlockCost = 8;
inline constexpr qint64 kCellCost = 20;

// ---- What one stretch of the layout may cost.
// A part of a cut table (LongTables.h): some 25 ms at worst (a part of 125 cells of a word of 100
// letters, 25,000 units: 12 to 13 ms measured).
inline constexpr qint64 kMaxPartCost = 25000;
// A top-level table once cut: twice a part; only tables within its cells, which no cut reaches,
// make more (a text in a list item three tables deep), and it is shown as its cells
// (ShowCostlyTablesAsCells, TableParts.h).
inline constexpr qint64 kMaxTopLevelTableCost = 2 * kMaxPartCost;
// A document laid out within its load call (LaidOutInOneStep, LayoutCost.h).
inline constexpr qint64 kMaxOneStepCost = 100000;

// ---- What Qt's check points let one step cost. Qt's layout stops only at its check points, each
// the first top-level paragraph or table some kCheckPointPx below the last. A cut table whose
// pieces cost more than kDenseCostPerPx a pixel of their height (a small table in every cell put
// several parts in one stretch: 130 ms and more) is laid out in groups of parts that cost what
// kCheckPointPx of rows at kRoomyCostPerPx do, a step a group, with room below each group while
// the layout passes it (TableParts.h, TableRoom.h); the densest ordinary tables, up to 32 short
// columns, cost under 48. Pieces that hold tables, each of which costs Qt more than its text and
// cells say, are always grouped, by kRoomyNestedCostPerPx (one row of 5,700 cells, each a small
// table, cut into parts of 46 a pixel: 84-146 ms a stretch; in groups, 51-75 ms; the height of
// one such part says little of the next one's). 200 rows of 40 columns of long words, 14 pixels a
// row, 160 a pixel: 155-195 ms a stretch without room, 43-62 ms in groups, at a load of 27.
inline constexpr double kCheckPointPx = 2000;
inline constexpr double kDenseCostPerPx = 50;
inline constexpr double kRoomyCostPerPx = 25;
inline constexpr double kRoomyNestedCostPerPx = 15;
// A top-level table dense for its characters, before which the pacer resets Qt's step
// (LayoutPacer.h): one that costs more than this for each character it holds. Ordinary tables,
// 32 short columns and all, cost less (200 rows of 32 short columns: 4.9 a character).
inline constexpr qint64 kDenseTableCostPerChar = 20;
// The layout makes no check point beside a float, and lays out in one step all the text beside
// floats: the floating tables of the top level stand in the flow once those above them, laid out
// alone at the page's width, are this tall together (TableParts.h; a floating table of rows of
// line height held the window 350-540 ms with the page's text beside it, now 31-48 ms).
inline constexpr double kMaxFloatingPx = 4 * kCheckPointPx;
// The most images and tables that float beside a document's text; further ones stand in the flow:
// Qt places each line beside every float above it (400 floating tables nested ten deep took Qt
// minutes; with 64, the page loads in 3 s).
inline constexpr int kMaxFloats = 64;

// ---- Paragraphs (LongBlocks.h): Qt lays a paragraph out whole, however long (8 MiB of text held
// the window tens of seconds). Paragraphs longer than kMaxBlockChars are cut into parts of about
// kBlockPartChars, and those of more than kMaxPartLines line breaks into parts of that many lines
// (parts of 16 KiB of short lines, some 1,450 lines, took a step past a tenth of a second).
// Paragraphs that cost more than kMaxBlockCost are cut too, and no part costs more than
// kMaxPartCost: a part of 16 KiB of words broken every 1,000 letters costs some 220,000 and held
// the window 190 ms in one step. Ordinary text costs a character and a tenth a character, so an
// ordinary paragraph is cut by its length alone.
inline constexpr qsizetype kMaxBlockChars = 32 * 1024;
inline constexpr qsizetype kBlockPartChars = 16 * 1024;
inline constexpr qint64 kMaxBlockCost = 2 * kMaxPartCost;
inline constexpr qsizetype kMaxPartLines = 400;
// The most a part of a paragraph whose lines never wrap (preformatted) may cost, its characters
// and images at their prices (a character of such a line costs a seventh of one: the bound is
// loose for text, tight for images): the layout stops only every kCheckPointPx, and 200 lines of
// 4,000 characters hold the window 100 ms, of 2,000 35 ms.
inline constexpr qint64 kMaxUnwrappedCost = 2048;

// ---- Tables (LongTables.h, TableParts.h). A step ends only between the parts of a table, some
// kCheckPointPx apart, so a step costs the cells in 2,000 pixels and the part that crosses them.
// The most cells of a part: with parts of 1,000 cells, the part that crosses the line doubled a
// step (past a tenth of a second); with 150, it stays small beside the rest.
inline constexpr qsizetype kMaxTablePartCells = 150;
// The most columns of a row of a real table. A row of more (a hostile or broken page) goes on in
// rows of kWideRowPieceCells columns below it: in a row that wide every cell is a few pixels wide
// and lines high, and 2,000 pixels of such rows would hold ten thousand cells and more.
inline constexpr qsizetype kMaxRowCells = 100;
inline constexpr qsizetype kWideRowPieceCells = 10;
// What the tables laid out alone (first parts for their column widths, parts measured for room,
// floating tables) may cost together, in the layout's cost: some 0.6 s in the narrowest column,
// where a part of long words costs its 25 ms and a cell of short ones its 20 µs. Counted in cells,
// a page of some 450 cut tables of one to three cells of letters 1000 px wide spent 12.5 to 21 s of
// its build on them; paid for by cost, 0.3 s.
inline constexpr qint64 kMaxCostLaidOutAlone = 600000;

// ---- The window's thread (HtmlViewer.h, LayoutPacer.h).
// A text of at most this many characters, tags, lines and images is built and laid out within the
// load call, unless its build is costly. A tiny table cell costs the layout some 10 µs, its build
// as long (64 Ki characters of tiny cells, some 11,000 cells: 0.1 s to build and as long to lay
// out); a paragraph of images is gone over again for each image (1,000 of them: 60-90 ms).
inline constexpr qsizetype kAtOnceChars = 64 * 1024;
inline constexpr qsizetype kAtOnceElements = 2000;
inline constexpr qsizetype kAtOnceImages = 200;
// Of a longer text, this many characters (to the end of a tag) are shown first.
inline constexpr qsizetype kFirstPartChars = 32 * 1024;
// The time a step of the paced layout aims at; a stretch that takes longer is slow (a part of
// 2,000 short cells took 75 ms unloaded; the 100,000-row page blocked the window 290 ms at a load
// near 20 before steps aimed at this).
inline constexpr int kStepMs = 30;
// The most characters a step goes on to past its first stretch: on a fast machine, a step over
// cheap text stays a small part of the document.
inline constexpr int kMaxStepChars = 64 * 1024;
// The fewest characters a stretch of Qt's layout takes once its step is reset (2,000 small tables
// within tables after 30,000 words held the window 102 ms in one stretch of Qt's own).
inline constexpr int kLeastStretchChars = 1000;

// ---- Off the window's thread (LayoutWall.h).
// The most processor time the measure under the layout's wall takes: a document is cut after the
// last element it laid out by then, and the viewer's own layout of what is left takes about as
// long again (a 14 MiB page of text in a 300-pixel window, measured at three widths: 6-8 s on an
// idle machine); a build under ThreadSanitizer is given as many times more as it takes.
inline constexpr double kMostMeasureMs = 12000 * kSanitizerSlowdown;

} // namespace platform::html
