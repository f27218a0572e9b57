#include "platform/html/DeepTables.h"

#include "platform/html/HtmlPieces.h"
#include "platform/html/LayoutCost.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <vector>

namespace platform::html {

namespace {

bool isTablePart(QStringView name) {
    static constexpr QStringView parts[] = {u"tr",    u"td",  u"th",       u"tbody",  u"thead",
                                            u"tfoot", u"col", u"colgroup", u"caption"};
    return IsOneOf(name, parts);
}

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

QString FlattenDeepTables(const QString& html, int maxNesting) {
    if (html.count(QStringLiteral("<table"), Qt::CaseInsensitive) <= maxNesting)
        return html;
    EditedText out(html);
    int depth = 0;
    // For each table open deeper than maxNesting: whether a row of it has begun.
    std::vector<bool> rowBegun;
    Pieces pieces(html);
    for (Piece piece = pieces.next(); piece.kind != Piece::Kind::End; piece = pieces.next()) {
        if (piece.kind != Piece::Kind::Tag)
            continue;
        const bool table = piece.name == u"table";
        if (!table && !isTablePart(piece.name))
            continue;
        int level = depth; // of the table the tag belongs to
        if (table && !piece.closing)
            level = ++depth;
        else if (table && depth > 0)
            --depth;
        if (level <= maxNesting)
            continue;
        QStringView written;
        if (table) {
            written = u"<br>";
            if (piece.closing)
                rowBegun.pop_back();
            else
                rowBegun.push_back(false);
        } else if (piece.closing) {
            // What the next row or cell begins with keeps them apart.
        } else if (piece.name == u"tr") {
            if (rowBegun.back())
                written = u"<br>";
            rowBegun.back() = true;
        } else if (piece.name == u"td" || piece.name == u"th") {
            written = u" ";
        }
        out.replace(pieces.start(), pieces.position(), written);
    }
    return out.changed() ? std::move(out).result() : html;
}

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
