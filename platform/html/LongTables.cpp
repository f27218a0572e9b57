#include "platform/html/LongTables.h"

#include "platform/html/HtmlPieces.h"

#include <algorithm>
#include <vector>

namespace platform::html {

namespace {

bool isSpanName(QStringView name) {
    return name.compare(u"colspan", Qt::CaseInsensitive) == 0 ||
           name.compare(u"rowspan", Qt::CaseInsensitive) == 0;
}

// The columns a cell's tag says it spans: its colspan, from 1 to kMaxCountedSpan.
qsizetype columnSpan(QStringView tag) {
    constexpr qsizetype kMaxCountedSpan = 1000;
    TagAttributes attributes(tag);
    for (TagAttribute a; attributes.next(a);) {
        if (a.name.compare(u"colspan", Qt::CaseInsensitive) != 0)
            continue;
        return std::min<qsizetype>(CellSpan(a.value), kMaxCountedSpan);
    }
    return 1;
}

// A cell's tag ("<td" or "<th" and its attributes) that spans no rows and span columns (a cell of
// one column that says so). Each colspan and rowspan is written anew where it stands, quoted as it
// was: the rest of the tag reads as it did (an attribute taken out could join what follows it to
// the attribute before it).
QString withSpan(QStringView tag, qsizetype span) {
    QString out;
    qsizetype copied = 0;
    TagAttributes attributes(tag);
    for (TagAttribute a; attributes.next(a);) {
        if (!isSpanName(a.name))
            continue;
        const bool columns = a.name.compare(u"colspan", Qt::CaseInsensitive) == 0;
        const QString value = QString::number(columns ? span : 1);
        const QChar quote = a.hasValue && a.valueStart < a.end ? tag[a.valueStart] : QChar();
        const bool quoted = quote == u'"' || quote == u'\'';
        out += tag.sliced(copied, a.start - copied);
        out += a.name;
        out += u'=';
        out += quoted ? quote + value + quote : value;
        copied = a.end;
    }
    out += tag.sliced(copied);
    return out;
}

// A cell's tag with a line along its top, as the cells of the first short row of a row too wide
// have: where each of the page's rows begins. The layout reads a tag's last style: the line goes
// first in it, so that what the cell's own style says comes after and holds where both say
// something. A style the line cannot be written into as it stands (a value unquoted with quotes
// in it) is left as it is, without the line.
QString withRecordLine(QStringView tag) {
    const QStringView line(kRecordLineStyle);
    TagAttribute style;
    TagAttributes attributes(tag);
    for (TagAttribute a; attributes.next(a);)
        if (a.hasValue && a.name.compare(u"style", Qt::CaseInsensitive) == 0)
            style = a;
    QString out;
    if (style.name.isEmpty()) {
        constexpr qsizetype kName = 3; // "<td" or "<th"
        out = tag.left(kName).toString();
        out += u" style=\"";
        out += line;
        out += u'"';
        out += tag.sliced(kName);
        return out;
    }
    const QChar first = style.valueStart < style.end ? tag[style.valueStart] : QChar();
    const bool quoted = first == u'"' || first == u'\'';
    QChar quote = quoted ? first : QChar(u'"');
    if (!quoted && style.value.contains(quote))
        quote = u'\'';
    if (!quoted && style.value.contains(quote))
        return tag.toString();
    out = tag.left(style.valueStart).toString();
    out += quote;
    out += line;
    out += u"; ";
    out += style.value;
    out += quote;
    out += tag.sliced(style.end);
    return out;
}

// Whether the row whose first cell's tag starts html has more than maxColumns columns: its cells
// are read up to the next row or the table's end (those of tables within it passed over), within
// the row's first kRowReadAhead characters.
constexpr qsizetype kRowReadAhead = 64 * 1024;

bool rowWiderThan(QStringView html, qsizetype maxColumns) {
    Pieces pieces(html.left(kRowReadAhead));
    qsizetype columns = 0;
    int depth = 0; // of the tables within the row at the place read
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind != Piece::Kind::Tag)
            continue;
        if (p.name == u"table") {
            if (p.closing && depth-- == 0)
                return false;
            if (!p.closing && !p.selfClosing)
                ++depth;
        } else if (depth == 0 && p.name == u"tr") {
            return false;
        } else if (depth == 0 && !p.closing && (p.name == u"td" || p.name == u"th")) {
            columns += columnSpan(html.sliced(pieces.start(), pieces.position() - pieces.start()));
            if (columns > maxColumns)
                return true;
        }
    }
    return false;
}

} // namespace

QString SplitLongTables(QStringView html, qsizetype maxCells, qsizetype maxRowCells,
                        qsizetype rowPieceCells) {
    rowPieceCells = std::clamp<qsizetype>(rowPieceCells, 1, maxRowCells);
    struct Table {
        QStringView openingTag;
        qsizetype maxCells = 0;  // of a part of this table
        QStringView rowTag;      // the tag that opened the row being read
        QStringView cellTag;     // the tag that opened the cell being read
        QString writtenCellTag;  // that tag, when written anew (cellTag then stands for it)
        qsizetype rowStart = -1; // where that tag stands; -1 once the row was cut within
        qsizetype rows = 0;      // rows of the part before the row being read
        qsizetype width = 0;     // columns of the widest of them
        qsizetype rowCells = 0;  // columns of the row (or the piece of a row) being read
        bool wideRow = false;    // the row being read has more than maxRowCells columns
        bool rowRead = false;    // whether the row being read was read ahead for that
        bool firstPiece = false; // the cells read are in the first short row of a wide row
        // The cells of the part, as laid out, once the row being read ends.
        qsizetype cells() const { return (rows + (rowCells > 0)) * std::max(width, rowCells); }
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
    const auto newPart = [](Table& table) { table.rows = table.width = table.rowCells = 0; };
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
            outer.rowCells = 1;
            outer.rowStart = -1;
        }
    };
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind != Piece::Kind::Tag)
            continue;
        const QStringView tag = html.sliced(pieces.start(), pieces.position() - pieces.start());
        if (p.name == u"table") {
            if (p.closing && !open.empty()) {
                open.pop_back();
            } else if (!p.closing && !p.selfClosing) {
                // Each table around a table lays it out twice (for its column widths, then at them).
                const int around = int(std::min<size_t>(open.size(), 8));
                open.push_back({tag, std::max<qsizetype>(1, maxCells >> around)});
            }
            continue;
        }
        if (p.closing || open.empty())
            continue;
        Table& table = open.back();
        if (p.name == u"td" || p.name == u"th") {
            qsizetype span = columnSpan(tag);
            if (!table.rowRead) {
                table.rowRead = true;
                table.wideRow = rowWiderThan(html.sliced(pieces.start()), maxRowCells);
                table.firstPiece = table.wideRow;
            }
            // A row whose width the reading ahead did not reach goes on in short rows from here.
            if (table.rowCells + span > maxRowCells)
                table.wideRow = true;
            if (table.wideRow)
                span = std::min(span, rowPieceCells);
            if (table.rowCells > 0 && table.rowCells + span > (table.wideRow ? rowPieceCells : maxRowCells)) {
                // A row of too many cells goes on in a row of its own, opened as it was, and in
                // the next part once the part holds enough cells.
                const QStringView row = table.rowTag.isEmpty() ? QStringView(u"<tr>") : table.rowTag;
                endRow(table);
                table.firstPiece = false;
                if (table.cells() >= table.maxCells) {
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
            const qsizetype widened = table.rowCells + span;
            if (table.rows > 0 && widened > table.width && (table.rows + 1) * widened > table.maxCells &&
                table.rowStart >= copied) {
                cutAround();
                insert(table.rowStart, QStringLiteral("</table>") + closing,
                       reopening + table.openingTag.toString());
                const qsizetype rowCells = table.rowCells;
                newPart(table);
                table.rowCells = rowCells;
            }
            table.cellTag = tag;
            if (table.wideRow) {
                // In a row that wide, no cell spans rows, nor more columns than a row piece holds.
                // The cells of its first short row have a line along their top: the rows of
                // one row and the next are told apart.
                QString written = withSpan(tag, span);
                if (table.firstPiece)
                    written = withRecordLine(written);
                if (written != tag) {
                    insert(pieces.start(), {}, written);
                    copied = pieces.position();
                    table.writtenCellTag = std::move(written);
                    table.cellTag = table.writtenCellTag;
                }
            }
            table.rowCells += span;
        } else if (p.name == u"tr") {
            endRow(table);
            table.rowTag = tag;
            table.cellTag = {};
            table.rowStart = pieces.start();
            table.wideRow = table.rowRead = false;
            if (table.cells() >= table.maxCells) {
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
