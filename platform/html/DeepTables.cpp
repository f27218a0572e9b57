#include "platform/html/DeepTables.h"

#include "platform/html/LayoutCost.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <vector>

namespace platform::html {

namespace {

// Replaces table by its cells' contents, one below the other.
void showAsCells(QTextDocument& document, QTextTable& table) {
    QTextCursor cursor(&document);
    std::vector<QTextDocumentFragment> cells;
    for (int row = 0; row < table.rows(); ++row)
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            cursor.setPosition(cell.firstPosition());
            cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            cells.push_back(cursor.selection());
        }
    cursor.setPosition(table.firstPosition() - 1);
    cursor.setPosition(table.lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    for (const QTextDocumentFragment& cell : cells) {
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertFragment(cell);
    }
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

} // namespace platform::html
