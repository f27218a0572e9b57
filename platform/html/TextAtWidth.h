#pragma once
// Pages of text read at the width they are shown at, with their fonts' own letters and lines, and
// the parts of cut tables as their rows, for the guard under the layout's wall (LayoutWall.h): far
// tighter than a bound at any width.

#include <QTextFormat>

#include <memory>
#include <vector>

class QTextDocument;

namespace platform::html {

struct TableLines;

// A top-level paragraph of text at a width: its lines are as tall as the fonts of its letters make
// them, and it takes no more lines than its line breaks and the last, plus its letters' advances
// over the width less its longest word (a line is full when the next word does not fit on it), or
// twice them over the whole width, rounded down, when its words are long (a line and the next
// together hold more than the width).
struct TextLines {
    bool known = false;
    bool unwrapped = false; // lines end only at its line breaks
    double around = 0;      // margins
    double line = 0;        // the tallest line
    double breaks = 0;      // lines ended by a line break, and the last
    double advance = 0;     // of all its letters
    double longestWord = 0; // the advance of its longest run the line breaker keeps whole
    double beside = 0;      // what its margins and indents take of the width
    double widest = 0;      // its widest letter, as its advance is read
    double narrower = 0;    // beside, the page's margins, and a letter to spare
    // Or a table, read as its rows (TableLines).
    std::shared_ptr<const TableLines> table;
    double most(double width) const; // at width, in pixels
    // In a cell whose text is width wide: one line a run between line breaks when its letters fit.
    double mostInCell(double width) const;
};

// The least page width at which the column widths a table was given (shares of the width its
// columns take, or pixels) keep each column as wide as its widest word: a table with it set has
// those widths at that width and wider, and is read as its rows there (TableLines).
inline constexpr int kWidthsHoldFromProperty = QTextFormat::UserProperty + 50;

// A table of the top level whose columns were given their widths (kWidthsHoldFromProperty), with no
// cell that spans, holds a frame or a line that does not wrap, at a width at which its widths hold:
// each row as tall as its tallest cell, each cell's paragraphs read as TextLines at the width its
// column takes (TextLines::mostInCell). The layout widens a column narrower than its widest word at
// the cost of the shares after it: where the widths it gives and the words it reads do not fit
// together, the table is not read.
struct TableLines {
    struct Column {
        bool share = false; // of the width the columns take; else pixels
        double width = 0;
        double need = 0; // its widest word in any cell, with what lies beside it: the least it takes
    };
    struct Cell {
        int column = 0;
        double across = 0; // what its padding and borders take of its column's width, and a pixel to spare
        double around = 0; // above and below its paragraphs: padding and borders
        size_t first = 0, count = 0; // its paragraphs
    };
    double holdsFrom = 0;  // kWidthsHoldFromProperty: narrower, it is not read
    QTextFrameFormat page; // of the frame it stands in
    QTextTableFormat format;
    double outside = 0; // above and below the rows: margins, padding, border and spacing
    double perRow = 0;  // each row's spacing and border
    std::vector<Column> columns;
    std::vector<Cell> cells;  // row by row
    std::vector<size_t> rows; // each row's first cell, and the end of the last
    std::vector<TextLines> paragraphs;
    double most(double width) const; // at width, in pixels; HUGE_VAL narrower than holdsFrom
};

// What a frame of format takes above and below what it holds: its margins, padding and border.
double AroundFrame(const QTextFrameFormat& format);
// What a cell of format, in a table of cell padding tablePadding, takes above and below its
// paragraphs: its padding (its own, else the table's) and its borders.
double AroundCellText(const QTextTableCellFormat& format, double tablePadding);

// What a table of format, of columns, takes across between and beside its cells, but for its own
// borders and padding (with borders collapsed, the outer edges' halves of the outer cells).
double AroundCells(const QTextTableFormat& format, int columns);
// The width a table of format, of columns, shares out among its columns within a frame of format
// frame pageWidth wide, as Qt's layout does.
double ColumnsWidth(const QTextFrameFormat& frame, const QTextTableFormat& format, int columns,
                    double pageWidth);

// TextLines of each item of document's top level, in order, not known for a frame (but a table read
// as TableLines) or a paragraph that cannot be read so; none at all beside a frame that floats (it narrows
// the paragraphs) or when the document's text option adds room for separators.
std::vector<TextLines> ReadTopLevelLines(const QTextDocument& document);

} // namespace platform::html
