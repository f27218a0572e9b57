#include "platform/html/TableParts.h"

#include "platform/html/LaidOut.h"
#include "platform/html/LayoutCost.h"
#include "platform/html/LineBreaks.h"
#include "platform/html/MeasurePages.h"
#include "platform/html/TableRoom.h"
#include "platform/html/TextAtWidth.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace platform::html {

namespace {

// The parts of one cut table, from the first down.
struct CutTable {
    std::vector<QTextTable*> parts;
    // The longest words and lines (in characters) of each column, in any part, with their fonts.
    struct Word {
        QString text;
        QFont font;
        bool operator==(const Word&) const = default;
    };
    std::vector<std::vector<Word>> longWords, longLines;
};

// How far a later part moves up to stand its first row one row's spacing below the part above.
qreal overlap(const QTextTableFormat& format) {
    const qreal border = format.border(), padding = format.padding();
    return format.borderCollapse() ? 4 * border + 2 * padding
                                   : 2 * border + 2 * padding + format.cellSpacing();
}

// The format of a part of a cut table as the parts share it: the widths the cells of a part ask for
// are its own (a row cut between its cells leaves the other columns of each part empty).
QTextFormat sharedFormat(const QTextFrame& table) {
    QTextFormat format = table.frameFormat();
    format.clearProperty(QTextFormat::TableColumnWidthConstraints);
    return format;
}

void findParts(const QTextFrame& frame, std::vector<CutTable>& tables) {
    const QList<QTextFrame*> children = frame.childFrames();
    for (qsizetype i = 1; i < children.size(); ++i) {
        auto* table = qobject_cast<QTextTable*>(children[i]);
        auto* previous = qobject_cast<QTextTable*>(children[i - 1]);
        if (!table || !previous || table->firstPosition() != previous->lastPosition() + 2 ||
            sharedFormat(*table) != sharedFormat(*previous))
            continue;
        if (tables.empty() || tables.back().parts.back() != previous)
            tables.push_back({.parts = {previous}});
        tables.back().parts.emplace_back(table);
    }
    for (const QTextFrame* child : children)
        findParts(*child, tables);
}

// How many of the longest words of a column are kept: the widest of a column's words is among
// its longest but for letters of very different widths.
constexpr size_t kLongestKept = 4;

// Keeps the pieces of text that end where ends tells among the kLongestKept longest of column, each
// with its font: what its format sets, the rest the document's.
template <typename Ends>
void keepLongPieces(const QTextBlock& block, const QString& text, std::vector<CutTable::Word>& column,
                    Ends ends) {
    const QFont defaultFont = block.document()->defaultFont();
    QTextBlock::iterator fragments = block.begin(); // the fonts are asked for in increasing order
    const auto fontAt = [&](qsizetype offset) {
        for (; !fragments.atEnd(); ++fragments) {
            const QTextFragment fragment = fragments.fragment();
            if (fragment.position() + fragment.length() > block.position() + offset)
                return fragment.charFormat().font().resolve(defaultFont);
        }
        return block.charFormat().font().resolve(defaultFont);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !ends(text[i]))
            continue;
        const qsizetype shortest = column.size() < kLongestKept ? 0 : column.back().text.size();
        if (i - start > shortest) {
            const CutTable::Word piece{text.sliced(start, i - start), fontAt(start)};
            const auto shorter = [&](const auto& kept) { return kept.text.size() < piece.text.size(); };
            if (std::find(column.begin(), column.end(), piece) == column.end())
                column.insert(std::find_if(column.begin(), column.end(), shorter), piece);
            if (column.size() > kLongestKept)
                column.pop_back();
        }
        start = i + 1;
    }
}

// Adds the longest words and lines of each column of a part to table.
void findLongText(const QTextTable& part, CutTable& table) {
    table.longWords.resize(std::max(table.longWords.size(), size_t(part.columns())));
    table.longLines.resize(table.longWords.size());
    for (QTextBlock block = part.document()->findBlock(part.firstPosition());
         block.isValid() && block.position() < part.lastPosition(); block = block.next()) {
        const QTextTableCell cell = part.cellAt(block.position());
        if (!cell.isValid() || cell.columnSpan() != 1)
            continue;
        const QString text = block.text();
        keepLongPieces(block, text, table.longWords[size_t(cell.column())], BreaksLine);
        keepLongPieces(block, text, table.longLines[size_t(cell.column())],
                       [](QChar c) { return c == QChar::LineSeparator; });
    }
}

// Calls visit with each cell of table once, row by row, at its first row and column.
template <typename Visit> void forEachCell(const QTextTable& table, Visit visit) {
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c)
            if (const QTextTableCell cell = table.cellAt(r, c); cell.row() == r && cell.column() == c)
                visit(cell);
}

struct Column {
    qreal width = -1; // with the padding of the cell
    qreal padding = 0;
};

// The width of each column of a laid-out table with its cells' padding, as the first paragraph of
// a cell of one column shows it; empty when a column has no cell that tells.
std::vector<Column> columnWidths(QAbstractTextDocumentLayout& layout, const QTextTable& table) {
    std::vector<Column> widths(size_t(table.columns()));
    const qreal tablePadding = table.format().cellPadding();
    const auto padding = [tablePadding](const QTextTableCellFormat& cell, QTextFormat::Property side) {
        return cell.hasProperty(side) ? cell.doubleProperty(side) : tablePadding;
    };
    forEachCell(table, [&](const QTextTableCell& cell) {
        if (cell.columnSpan() != 1)
            return;
        // A paragraph's lines are as wide as its cell, but for its margins and indent.
        const QTextBlock block = table.document()->findBlock(cell.firstPosition());
        const QTextBlockFormat format = block.blockFormat();
        if (!HasLines(block) || block.textList() || format.leftMargin() != 0 || format.rightMargin() != 0 ||
            format.indent() != 0 || format.textIndent() != 0)
            return;
        const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        // A line wider than its cell (a word that does not fit) makes the paragraph wider.
        const qreal cellPadding = padding(cellFormat, QTextFormat::TableCellLeftPadding) +
                                  padding(cellFormat, QTextFormat::TableCellRightPadding);
        const qreal width = layout.blockBoundingRect(block).width() + cellPadding;
        Column& known = widths[size_t(cell.column())];
        if (known.width < 0 || width < known.width)
            known = {width, cellPadding};
    });
    if (std::any_of(widths.begin(), widths.end(), [](const Column& column) { return column.width < 0; }))
        return {};
    return widths;
}

// The width a table of the root frame shares out among its columns.
qreal columnsWidth(const QTextDocument& document, const QTextTable& table) {
    return ColumnsWidth(document.rootFrame()->frameFormat(), table.format(), table.columns(),
                        document.pageSize().width());
}

qreal widest(const std::vector<std::vector<CutTable::Word>>& texts, size_t column) {
    qreal width = 0;
    if (column < texts.size())
        for (const CutTable::Word& text : texts[column])
            width = std::max(width, QFontMetricsF(text.font).horizontalAdvance(text.text));
    return width;
}

// The first part of a table laid out alone at the page's width.
struct FirstPart {
    std::vector<Column> columns;
    qreal whole = 0;
    qreal height = 0;
};

// The widths of the first part's columns and the whole they are shares of: each widened to the
// widest word of the column in any part, then as far as the whole allows to its widest line; what
// the words need beyond the whole is taken from the columns wider than their words, in proportion.
// A table whose words do not fit in its room would give shares of more than the whole: its parts get
// the widths their words need, in pixels (a whole of 0), as a browser lays such a table out.
struct SharedWidths {
    std::vector<qreal> widths;
    qreal whole = 0;
    std::vector<qreal> words; // each column's widest word in any part, with its cells' padding
};

SharedWidths sharedWidths(const FirstPart& first, const CutTable& table) {
    std::vector<qreal> widths, room, wanted, words;
    qreal firstTotal = 0;
    for (size_t i = 0; i < first.columns.size(); ++i) {
        const Column& column = first.columns[i];
        // Whole pixels up: a text as wide as its column fits in it.
        const auto fitting = [&](qreal width) { return width > 0 ? std::ceil(width + column.padding) : 0; };
        const qreal word = widest(table.longWords, i);
        words.push_back(std::ceil(word + column.padding));
        widths.push_back(std::max(column.width, fitting(word)));
        room.push_back(widths.back() - fitting(word));
        wanted.push_back(std::max<qreal>(0, fitting(widest(table.longLines, i)) - widths.back()));
        firstTotal += column.width;
    }
    const auto sum = [](const std::vector<qreal>& v) { return std::accumulate(v.begin(), v.end(), 0.0); };
    if (first.whole <= 0 || std::max(firstTotal, sum(words)) > first.whole + 0.5)
        return {words, 0, words};
    const qreal excess = sum(widths) - first.whole, totalRoom = sum(room), totalWanted = sum(wanted);
    if (excess > 0) {
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] -= room[i] * excess / totalRoom;
    } else if (totalWanted > 0) {
        const qreal share = std::min<qreal>(1, -excess / totalWanted);
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] += std::floor(wanted[i] * share);
    }
    return {widths, first.whole, words};
}

// Gives every part of table the column widths: shares of whole, or, when whole is 0, pixels, and the
// least page width at which they hold (kWidthsHoldFromProperty).
void giveWidths(QTextDocument& document, const CutTable& table, const std::vector<qreal>& widths, qreal whole,
                double holdsFrom) {
    QList<QTextLength> constraints;
    for (const qreal width : widths)
        constraints.append(whole > 0 ? QTextLength(QTextLength::PercentageLength, 100 * width / whole)
                                     : QTextLength(QTextLength::FixedLength, width));
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (QTextTable* part : table.parts) {
        QTextTableFormat format = part->format();
        QList<QTextLength> own = constraints;
        own.resize(part->columns(), QTextLength());
        format.setColumnWidthConstraints(own);
        format.setProperty(kWidthsHoldFromProperty, holdsFrom);
        if (whole <= 0) {
            // As wide as its columns and a pixel: the layout does not take it for one that
            // overflows and lay its cells out once more with words broken anywhere.
            const qreal total = std::accumulate(widths.begin(), widths.end(), 0.0);
            format.setWidth(
                QTextLength(QTextLength::FixedLength, total + 2 * (format.border() + format.padding()) + 1 +
                                                          AroundCells(format, part->columns())));
        }
        part->setFormat(format);
    }
    edit.endEditBlock();
}

// What JoinCutTables may still spend on tables laid out alone, in the layout's cost.
class AloneBudget {
public:
    explicit AloneBudget(qint64 cost) : left_(cost) {}
    // Whether table may be laid out alone; if so, it is paid for.
    bool take(const QTextTable& table) {
        left_ -= TopLevelTableCost(table);
        return left_ >= 0;
    }

private:
    qint64 left_;
};

FirstPart layOutAlone(const QTextTable& first, const PageLayout& page) {
    const TableAlone alone = LayOutTableAlone(first, page.width, page.textOption);
    if (!alone.table)
        return {};
    QAbstractTextDocumentLayout& layout = *alone.document->documentLayout();
    return {columnWidths(layout, *alone.table), columnsWidth(*alone.document, *alone.table),
            layout.frameBoundingRect(alone.table).height()};
}

// The least height a table's rows take: their borders, spacing and padding, and the lines of
// their tallest cell of one row (a line for each paragraph and line break of its own).
qreal leastHeight(const QTextTable& table, qreal linePx) {
    std::vector<int> lines(size_t(table.rows()), 1);
    forEachCell(table, [&lines](const QTextTableCell& cell) {
        if (cell.rowSpan() != 1)
            return;
        int own = 0;
        for (auto it = cell.begin(); it != cell.end(); ++it)
            if (!it.currentFrame())
                own += 1 + int(it.currentBlock().text().count(QChar::LineSeparator));
        lines[size_t(cell.row())] = std::max(lines[size_t(cell.row())], own);
    });
    const QTextTableFormat format = table.format();
    const qreal border = format.borderCollapse() ? format.border() : 2 * format.border();
    const qreal row = format.cellSpacing() + border + 2 * format.cellPadding();
    qreal height = 2 * (format.border() + format.padding()) + format.cellSpacing();
    for (const int n : lines)
        height += row + n * linePx;
    return height;
}

// Drops the height of each table within frame that its rows would not fit in: Qt would draw them
// over what follows.
void dropShortHeights(const QTextFrame& frame, qreal linePx) {
    for (QTextFrame* child : frame.childFrames()) {
        dropShortHeights(*child, linePx);
        auto* table = qobject_cast<QTextTable*>(child);
        if (!table || table->format().height().type() != QTextLength::FixedLength ||
            table->format().height().rawValue() >= leastHeight(*table, linePx))
            continue;
        QTextTableFormat format = table->format();
        format.setHeight(QTextLength());
        table->setFormat(format);
    }
}

// Room between groups of the parts of a table whose rows cost more than kDenseCostPerPx for their
// height, measured on one part in the flow laid out alone with the widths the parts were given, or
// whose cells hold tables (see LayoutCost.h), whatever one part measures: the height of such a part
// says little of the next one's (a part of 54,000 pixels of deep tables stood above parts of 15
// pixels that cost as much, a step of 2,000 pixels of them 290 to 460 ms). Qt takes a check point
// at the first top-level element that starts more than kCheckPointPx below the last one, at the y
// its flow has reached there (the bottom margin above counted, the element's own top margin not),
// and a step of its layout goes on to one: the parts are taken in groups that cost at most what
// kCheckPointPx of rows at kRoomyCostPerPx (kRoomyNestedCostPerPx) do, with the part above a
// group, which the step that folds its room lays out again, and the last part of each group but
// the last stands a check point's distance above the next (TableRoom.h), so that a step ends after
// each group. Room that the next part's negative top margin took back would leave the check points
// as far apart as without it.
void giveRoom(QTextDocument& document, const CutTable& table, const PageLayout& page, AloneBudget& budget) {
    const bool nested = std::any_of(table.parts.begin(), table.parts.end(),
                                    [](const QTextTable* part) { return !part->childFrames().isEmpty(); });
    if (!nested) {
        const QTextTable* measured = table.parts.front();
        if (measured->format().position() != QTextFrameFormat::InFlow && table.parts.size() > 1)
            measured = table.parts[1];
        if (!budget.take(*measured))
            return;
        const double height = std::max<qreal>(0, layOutAlone(*measured, page).height);
        if (TopLevelTableCost(*measured) <= kDenseCostPerPx * height)
            return;
    }
    const double groupCost = kCheckPointPx * (nested ? kRoomyNestedCostPerPx : kRoomyCostPerPx);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    qint64 group = 0;
    qint64 lastCost = 0;
    for (size_t i = 0; i < table.parts.size(); ++i) {
        QTextTable* part = table.parts[i];
        const qint64 cost = TopLevelTableCost(*part);
        if (group > 0 && double(group + cost) > groupCost) {
            GiveTableRoom(*table.parts[i - 1], kCheckPointPx + 1);
            // The step that folds that room lays its part out again, then the next group.
            group = lastCost;
        }
        group += cost;
        lastCost = cost;
    }
    edit.endEditBlock();
}

// The floating tables of the top level stand in the flow once those above them, laid out alone at
// the page's width, are kMaxFloatingPx tall together (LayoutPrices.h).
void holdFloatingTables(QTextDocument& document, const PageLayout& page, const std::atomic_bool& cancelled,
                        AloneBudget& budget) {
    double floating = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->format().position() == QTextFrameFormat::InFlow || cancelled)
            continue;
        // Past the floats' height or the budget, every float stands in the flow unmeasured.
        if (floating <= kMaxFloatingPx && budget.take(*table))
            floating += std::max<qreal>(0, layOutAlone(*table, page).height);
        else
            floating = kMaxFloatingPx + 1;
        if (floating <= kMaxFloatingPx)
            continue;
        QTextTableFormat format = table->format();
        format.setPosition(QTextFrameFormat::InFlow);
        table->setFormat(format);
    }
}

// Replaces table by its cells' contents, one below the other.
void showAsCells(QTextDocument& document, QTextTable& table) {
    QTextCursor cursor(&document);
    std::vector<QTextDocumentFragment> cells;
    forEachCell(table, [&](const QTextTableCell& cell) {
        cursor.setPosition(cell.firstPosition());
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        cells.push_back(cursor.selection());
    });
    cursor.setPosition(table.firstPosition() - 1);
    cursor.setPosition(table.lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    for (const QTextDocumentFragment& cell : cells) {
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertFragment(cell);
    }
}

// The least page width at which shares of whole keep each column as wide as its widest word (the
// layout breaks a word narrower than its column anywhere), page being the width they were given at:
// what lies beside the columns stays, what they share shrinks with the page.
double leastWidthOfShares(const std::vector<qreal>& widths, const std::vector<qreal>& words, qreal whole,
                          qreal page) {
    if (whole <= 0)
        return 0; // in pixels, at any width
    qreal share = 0;
    for (size_t i = 0; i < widths.size() && i < words.size(); ++i)
        if (widths[i] > 0)
            share = std::max(share, words[i] / widths[i]);
    return std::ceil(page - whole + std::min<qreal>(share, 1) * whole);
}

} // namespace

void ShowCostlyTablesAsCells(QTextDocument& document, qint64 maxCost) {
    // A table within a cell comes to the top level a level a round.
    for (bool shown = true; shown;) {
        shown = false;
        const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
        // From the last, so that the places of those above stay.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            auto* table = qobject_cast<QTextTable*>(*it);
            if (table && TopLevelTableCost(*table) > maxCost) {
                showAsCells(document, *table);
                shown = true;
            }
        }
    }
}

double JoinCutTables(QTextDocument& document, const PageLayout& page, const std::atomic_bool& cancelled,
                     qint64 maxCostLaidOut) {
    std::vector<CutTable> tables;
    findParts(*document.rootFrame(), tables); // those of the top level first, from the top down
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (const CutTable& table : tables) {
        for (size_t i = 0; i < table.parts.size(); ++i) {
            QTextTableFormat format = table.parts[i]->format();
            format.setHeight(QTextLength()); // the whole table's
            if (i > 0) {
                format.setProperty(kContinuesTableProperty, true);
                format.setTopMargin(-overlap(format));
                // Floats move no line down: the layout would take every floating part in one step.
                format.setPosition(QTextFrameFormat::InFlow);
            }
            if (i + 1 < table.parts.size())
                format.setBottomMargin(0);
            table.parts[i]->setFormat(format);
        }
    }
    dropShortHeights(*document.rootFrame(), QFontMetricsF(document.defaultFont()).height());
    edit.endEditBlock();
    double least = 0;
    if (page.width <= 0)
        return least;
    AloneBudget budget(maxCostLaidOut);
    holdFloatingTables(document, page, cancelled, budget);
    for (CutTable& table : tables) {
        const QTextTable& first = *table.parts.front();
        if (first.parentFrame() != document.rootFrame())
            continue;
        if (cancelled || !budget.take(first))
            return least;
        if (const FirstPart alone = layOutAlone(first, page); !alone.columns.empty()) {
            for (QTextTable* part : table.parts)
                findLongText(*part, table);
            const SharedWidths shared = sharedWidths(alone, table);
            const double holdsFrom =
                leastWidthOfShares(shared.widths, shared.words, shared.whole, page.width);
            giveWidths(document, table, shared.widths, shared.whole, holdsFrom);
            least = std::max(least, holdsFrom);
        }
        giveRoom(document, table, page, budget);
    }
    return least;
}

} // namespace platform::html
