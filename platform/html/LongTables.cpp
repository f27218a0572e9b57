#include "platform/html/LongTables.h"

#include "platform/html/HtmlPieces.h"

#include <vector>

namespace platform::html {

QString SplitLongTables(QStringView html, qsizetype maxCells, qsizetype maxRowCells) {
    struct Table {
        QStringView openingTag;
        QStringView rowTag;     // the tag that opened the row being read
        qsizetype cells = 0;    // in the part being read
        qsizetype rowCells = 0; // in the row (or the piece of a row) being read
    };
    std::vector<Table> open; // the tables open at the place read, the innermost last
    QString out;
    qsizetype copied = 0; // html up to here is in out
    // Puts what is to go before the tag just read.
    const auto insert = [&](qsizetype at, QStringView before, QStringView tag) {
        if (out.isEmpty())
            out.reserve(html.size() + html.size() / 64);
        out.append(html.sliced(copied, at - copied));
        out.append(before);
        out.append(tag);
        copied = at;
    };
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind != Piece::Kind::Tag)
            continue;
        const QStringView tag = html.sliced(pieces.start(), pieces.position() - pieces.start());
        if (p.name == u"table") {
            if (p.closing && !open.empty())
                open.pop_back();
            else if (!p.closing && !p.selfClosing)
                open.push_back({tag, {}});
            continue;
        }
        if (p.closing || open.empty())
            continue;
        Table& table = open.back();
        if (p.name == u"td" || p.name == u"th") {
            if (table.rowCells >= maxRowCells) {
                // A row of too many cells goes on in a row of its own, opened as it was, and in
                // the next part once the part holds enough cells.
                const QStringView row = table.rowTag.isEmpty() ? QStringView(u"<tr>") : table.rowTag;
                if (table.cells >= maxCells) {
                    insert(pieces.start(), u"</tr></table>", table.openingTag);
                    out.append(row);
                    table.cells = 0;
                } else {
                    insert(pieces.start(), u"</tr>", row);
                }
                table.rowCells = 0;
            }
            ++table.cells;
            ++table.rowCells;
        } else if (p.name == u"tr") {
            table.rowTag = tag;
            table.rowCells = 0;
            if (table.cells >= maxCells) {
                insert(pieces.start(), u"</table>", table.openingTag);
                table.cells = 0;
            }
        }
    }
    if (copied == 0)
        return html.toString();
    out.append(html.sliced(copied));
    return out;
}

} // namespace platform::html
