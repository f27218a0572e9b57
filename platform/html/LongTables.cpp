#include "platform/html/LongTables.h"

#include "platform/html/HtmlPieces.h"

#include <algorithm>
#include <vector>

namespace platform::html {

namespace {

// The columns a cell's tag says it spans: its colspan, from 1 to kMaxCountedSpan.
qsizetype columnSpan(QStringView tag) {
    constexpr qsizetype kMaxCountedSpan = 1000;
    const qsizetype name = tag.indexOf(u"colspan", 0, Qt::CaseInsensitive);
    if (name < 0)
        return 1;
    qsizetype i = name + 7;
    while (i < tag.size() && tag[i].isSpace())
        ++i;
    if (i >= tag.size() || tag[i] != u'=')
        return 1;
    ++i;
    while (i < tag.size() && (tag[i].isSpace() || tag[i] == u'"' || tag[i] == u'\''))
        ++i;
    qsizetype span = 0;
    for (; i < tag.size() && tag[i].isDigit() && span <= kMaxCountedSpan; ++i)
        span = span * 10 + tag[i].digitValue();
    return std::clamp<qsizetype>(span, 1, kMaxCountedSpan);
}

} // namespace

QString SplitLongTables(QStringView html, qsizetype maxCells, qsizetype maxRowCells) {
    struct Table {
        QStringView openingTag;
        QStringView rowTag;      // the tag that opened the row being read
        QStringView cellTag;     // the tag that opened the cell being read
        qsizetype rowStart = -1; // where that tag stands; -1 once the row was cut within
        qsizetype cells = 0;     // in the part being read, as laid out (see below)
        qsizetype rows = 0;      // rows of the part before the row being read
        qsizetype width = 0;     // columns of the widest of them
        qsizetype rowCells = 0;  // columns of the row (or the piece of a row) being read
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
    // A row begins in the part: the row before it is done.
    const auto endRow = [](Table& table) {
        if (table.rowCells > 0)
            ++table.rows;
        table.width = std::max(table.width, table.rowCells);
        table.rowCells = 0;
    };
    const auto newPart = [](Table& table) { table.cells = table.rows = table.width = table.rowCells = 0; };
    // A table within a cell is laid out with the table around it, in one piece: the cut of the
    // innermost table cuts the tables around it too, in their cell, which goes on in the next part
    // of each (opened by the tags that opened the table, its row and its cell).
    QString closing, reopening;
    const auto cutAround = [&] {
        closing.clear();
        reopening.clear();
        for (size_t k = open.size() - 1; k-- > 0;)
            closing += open[k].cellTag.startsWith(u"<th", Qt::CaseInsensitive) ? u"</th></tr></table>"
                                                                               : u"</td></tr></table>";
        for (size_t k = 0; k + 1 < open.size(); ++k) {
            Table& outer = open[k];
            reopening += outer.openingTag;
            reopening += outer.rowTag.isEmpty() ? QStringView(u"<tr>") : outer.rowTag;
            reopening += outer.cellTag.isEmpty() ? QStringView(u"<td>") : outer.cellTag;
            newPart(outer);
            outer.cells = outer.rowCells = outer.width = 1;
            outer.rowStart = -1;
        }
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
            const qsizetype span = columnSpan(tag);
            if (table.rowCells > 0 && table.rowCells + span > maxRowCells) {
                // A row of too many cells goes on in a row of its own, opened as it was, and in
                // the next part once the part holds enough cells.
                const QStringView row = table.rowTag.isEmpty() ? QStringView(u"<tr>") : table.rowTag;
                endRow(table);
                if (table.cells >= maxCells) {
                    cutAround();
                    insert(pieces.start(), QStringLiteral("</tr></table>") + closing,
                           reopening + table.openingTag.toString());
                    out.append(row);
                    newPart(table);
                } else {
                    insert(pieces.start(), u"</tr>", row);
                }
                table.rowStart = -1;
            }
            // The layout makes every row of a part as wide as its widest: a row wider than those
            // before it widens them all, and begins a part of its own when that makes the part
            // too large.
            const qsizetype widened =
                std::max<qsizetype>(0, table.rowCells + span - table.width) * table.rows;
            if (widened > 0 && table.cells + span + widened > maxCells && table.rowStart >= copied) {
                cutAround();
                insert(table.rowStart, QStringLiteral("</table>") + closing,
                       reopening + table.openingTag.toString());
                const qsizetype rowCells = table.rowCells;
                newPart(table);
                table.cells = table.rowCells = rowCells;
            } else {
                table.cells += widened;
            }
            table.cellTag = tag;
            table.cells += span;
            table.rowCells += span;
            table.width = std::max(table.width, table.rowCells);
        } else if (p.name == u"tr") {
            endRow(table);
            table.rowTag = tag;
            table.cellTag = {};
            table.rowStart = pieces.start();
            if (table.cells >= maxCells) {
                cutAround();
                insert(pieces.start(), QStringLiteral("</table>") + closing,
                       reopening + table.openingTag.toString());
                newPart(table);
            }
        }
    }
    if (copied == 0)
        return html.toString();
    out.append(html.sliced(copied));
    return out;
}

} // namespace platform::html
