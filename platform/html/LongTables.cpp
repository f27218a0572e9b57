#include "platform/html/LongTables.h"

#include "platform/html/HtmlPieces.h"

#include <vector>

namespace platform::html {

QString SplitLongTables(QStringView html, qsizetype maxCells) {
    struct Table {
        QStringView openingTag;
        qsizetype cells = 0; // in the part being read
    };
    std::vector<Table> open; // the tables open at the place read, the innermost last
    QString out;
    qsizetype copied = 0; // html up to here is in out
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind != Piece::Kind::Tag)
            continue;
        if (p.name == u"table") {
            if (p.closing && !open.empty())
                open.pop_back();
            else if (!p.closing && !p.selfClosing)
                open.push_back({html.sliced(pieces.start(), pieces.position() - pieces.start())});
            continue;
        }
        if (p.closing || open.empty())
            continue;
        Table& table = open.back();
        if (p.name == u"td" || p.name == u"th") {
            ++table.cells;
        } else if (p.name == u"tr" && table.cells >= maxCells) {
            if (out.isEmpty())
                out.reserve(html.size() + html.size() / 64);
            out.append(html.sliced(copied, pieces.start() - copied));
            out.append(u"</table>");
            out.append(table.openingTag);
            copied = pieces.start();
            table.cells = 0;
        }
    }
    if (copied == 0)
        return html.toString();
    out.append(html.sliced(copied));
    return out;
}

} // namespace platform::html
