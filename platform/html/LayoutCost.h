#pragma once
// What laying a piece of a page out costs the window's thread, read from its text alone by the
// price list (LayoutPrices.h): a cheap upper bound, in about microseconds of Qt's layout, in the
// narrowest column a page can make (a character a line). There each line of a word goes over the
// rest of the word again: a word of L letters costs about L + L²/80. A column of ordinary width
// takes a fifth of it or less. One step of the viewer's layout is kept under kMaxPartCost
// (LongTables.h, LaidOutInOneStep).

#include "platform/html/LayoutPrices.h"

#include <QStringView>
#include <QtGlobal>

class QTextBlock;
class QTextDocument;
class QTextTable;

namespace platform::html {

// The cost of a stretch of text, read in order (a character costs more the longer its word so far);
// each add returns the cost it adds.
class LayoutCost {
public:
    // Each character of text: a blank ends a word (references count as their characters).
    qint64 addText(QStringView text);
    qint64 addCharacter(QChar c);
    // A character of a built paragraph's text, where an image and a line break stand as one.
    qint64 addBuiltCharacter(QChar c) {
        return c == QChar::ObjectReplacementCharacter ? add(kImageCost)
               : c == QChar::LineSeparator            ? add(kLineBreakCost)
                                                      : addCharacter(c);
    }
    // What costs cost and ends a word: a line break, an image, a paragraph or list item, a table cell.
    qint64 add(qint64 cost) {
        word_ = 0;
        return cost;
    }
    // Of the start tag named name (in lower case).
    qint64 addStartTag(QStringView name);

    qint64 word() const { return word_; } // characters of the word read so far

private:
    qint64 word_ = 0;
};

// How far a cost counts for a table it stands tablesWithin tables deep in: each table within a
// cell is laid out twice by the table around it (for its column widths, then at them).
inline qint64 WeighedCost(qint64 cost, size_t tablesWithin) {
    return cost << std::min<size_t>(tablesWithin, 8);
}

// The cost of a built paragraph: itself and its text.
qint64 BlockCost(const QTextBlock& block);

// Whether document may be laid out in one go on the window's thread: of at most maxChars
// characters and maxBlocks paragraphs (a table cell holds one), costing at most kMaxOneStepCost.
bool LaidOutInOneStep(const QTextDocument& document, qsizetype maxChars, qsizetype maxBlocks);

// The cost of a table of the document's top level: its cells and text, weighed as above.
qint64 TopLevelTableCost(const QTextTable& table);

} // namespace platform::html
