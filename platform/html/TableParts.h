#pragma once
// A table cut into parts (see SplitLongTables) is shown as one table. The parts of one table are
// found when its document is built, and each is set to meet the part above it: no margin between
// them, and each later part moved up so that its first row stands where it would stand in the
// whole table (its top border falls on the last row's cell borders above, the border below the
// part above on its own first row's cell borders). Each part would size its columns to its own
// text: once the first part is laid out, every part gets its column widths, as percentages of the
// width the table has to fill, so that the parts agree at whatever width the document is laid
// out at from then on.

#include <QFont>
#include <QPointer>
#include <QString>
#include <QTextFormat>
#include <QTextTable>

#include <vector>

class QAbstractTextDocumentLayout;
class QTextDocument;

namespace platform::html {

// The property of the table format of a part that goes on from the part above it (set on every
// part of a cut table but the first).
inline constexpr int kContinuesTableProperty = QTextFormat::UserProperty + 46;

// The parts of one cut table, from the first down.
struct CutTable {
    std::vector<QPointer<QTextTable>> parts;
    // The longest words and lines (in characters) of each column, in any part, with their fonts:
    // the widest of each are among them. The columns are made at least as wide as their widest
    // word, so that no part breaks a word (a row number of more digits than the first part's),
    // and as wide as their widest line where the table has the room, as if laid out whole.
    struct Word {
        QString text;
        QFont font;
    };
    std::vector<std::vector<Word>> longWords;
    std::vector<std::vector<Word>> longLines;
    bool widthsDecided = false; // given the first part's widths, or left as they were
};

// The most characters of layout that giving the parts of a table their widths may ask for again
// while the layout goes on in steps: a first part of a few hundred short rows and the part after
// it, some 0.1 s on a loaded machine. A first part longer than that keeps its widths to itself.
inline constexpr int kMaxWidthsRelayoutChars = 24 * 1024;

// The most columns of a table whose parts take the widths of its first part: laying out a part of
// more again (a row of hundreds of cells, cut into rows of kMaxRowCells) takes as long as a few
// steps of the layout. Their parts keep their own widths, alike as such rows are.
inline constexpr int kMaxSharedColumns = 32;

// The cut tables of one document: found and joined with the document, before its layout (on the
// thread that builds it), then given their widths as the layout goes down (on the window's
// thread). The load that shows the document holds them (see DocumentLoad.h).
class CutTables {
public:
    CutTables() = default;
    // Finds the tables of document cut into parts (tables of the same format, one right after the
    // other), marks their later parts with kContinuesTableProperty, sets the parts to meet without
    // a gap and finds their longest words and lines.
    explicit CutTables(QTextDocument& document);

    bool empty() const { return tables_.empty(); }

    // Gives every part of each cut table whose first part is laid out the column widths of its
    // first part, in the order of the document, as long as the layout this asks for again (from
    // the first part down to where the layout stands) is at most maxRelayoutChars characters; a
    // table whose first part is laid out beyond that, a table of more than kMaxSharedColumns
    // columns or a table within a table keeps the widths its parts have. Stops at the first table
    // whose first part is not laid out yet, or, with layOutFirstParts, lays each first part out
    // before. Each table is decided once. Returns whether a table's parts took new widths.
    bool shareWidths(QAbstractTextDocumentLayout& layout, int maxRelayoutChars,
                     bool layOutFirstParts = false);

private:
    std::vector<CutTable> tables_; // in the order of the document
};

} // namespace platform::html
