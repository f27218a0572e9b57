#pragma once
// What laying a piece of a page out costs the window's thread, read from its text alone: a cheap
// upper bound, in units of about a microsecond of Qt 6.4's layout on a loaded 8-core machine, of
// the work its text, line breaks, images, paragraphs and table cells take in the narrowest column
// a page can make (a table of width 1, or very many columns: a character a line). There each line
// of a word goes over the rest of the word again, so a character costs more the further into its
// word it stands: a word of L letters about L + L²/80 (the layout's own break puts L at
// kMaxWordLength at most). A column of ordinary width takes a fifth of it or less.
//
// The viewer keeps what one step of its layout takes under kMaxPartCost: a table's part, a row
// of it and a piece of a cell's text (see LongTables.h), and a document laid out within its load
// call (see LaidOutInOneStep).

#include <QStringView>
#include <QtGlobal>

class QTextDocument;
class QTextTable;

namespace platform::html {

// The most a part of a table may cost: some 25 ms in the narrowest column, a few where its
// columns are ordinary; a step of the layout takes one part, or two that end within 2,000
// pixels of each other.
inline constexpr qint64 kMaxPartCost = 25000;

// The layout stops only at its check points, each the first top-level paragraph or table some
// kCheckPointPx below the last: what lies between two of them is laid out in one step of the
// window's thread. A table's parts costing more than kDenseCostPerPx for each pixel of their
// height (rows of tables within tables, say) are given room to cost kRoomyCostPerPx (see
// TableParts.h); a step then costs some 50,000 and one part. The densest ordinary tables (of 32
// short columns) cost under 48 a pixel.
inline constexpr double kCheckPointPx = 2000;
inline constexpr double kDenseCostPerPx = 50;
inline constexpr double kRoomyCostPerPx = 25;

// The most a document laid out within its load call may cost (the text of an ordinary page that
// short costs less than this).
inline constexpr qint64 kMaxOneStepCost = 100000;

// The cost of a stretch of text, added up as it is read.
class LayoutCost {
public:
    // Each character of text: a blank ends a word (references count as their characters).
    void addText(QStringView text);
    void addCharacter(QChar c);
    // What costs cost and ends a word: a line break, an image, a paragraph or list item, a table cell.
    void add(qint64 cost) {
        total_ += cost;
        word_ = 0;
    }
    // The cost of the tag named name (lower case, as HtmlPieces reads it) that opens an element.
    void addStartTag(QStringView name);

    qint64 total() const { return total_; }
    // The characters of the word read last, so far.
    qint64 word() const { return word_; }

    static constexpr qint64 kLineBreak = 16;
    static constexpr qint64 kImage = 6;
    static constexpr qint64 kBlock = 8;
    static constexpr qint64 kCell = 20;
    // A character costs 1, and 1 more for every kWordStep characters of its word before it.
    static constexpr qint64 kWordStep = 40;

private:
    qint64 total_ = 0;
    qint64 word_ = 0; // characters of the word read so far
};

// How far a cost counts for a table it stands tablesWithin tables deep in: each table within a
// cell is laid out twice by the table around it (for its column widths, then at them).
inline qint64 WeighedCost(qint64 cost, size_t tablesWithin) {
    return cost << std::min<size_t>(tablesWithin, 8);
}

// Whether document may be laid out in one go on the window's thread: of at most maxChars
// characters and maxBlocks paragraphs (each table cell holds one, and the layout takes its time over
// each), and the cost of its paragraphs, images, line breaks and table cells at most kMaxOneStepCost,
// each weighed by the tables it stands within.
bool LaidOutInOneStep(const QTextDocument& document, qsizetype maxChars, qsizetype maxBlocks);

// The cost of a table of the document's top level: its cells and text, each weighed by the tables
// it stands within.
qint64 TopLevelTableCost(const QTextTable& table);

} // namespace platform::html
