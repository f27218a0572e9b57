#include "platform/html/LongTables.h"

#include "platform/html/HtmlPieces.h"
#include "platform/html/LineBreaks.h"
#include "platform/html/TagKinds.h"

#include <algorithm>
#include <vector>

namespace platform::html {

namespace {

// The columns a cell's tag spans: its colspan, from 1 to kMaxCountedSpan.
qsizetype columnSpan(const std::vector<TagAttribute>& attributes) {
    constexpr qsizetype kMaxCountedSpan = 1000;
    for (const TagAttribute& a : attributes)
        if (a.name == u"colspan")
            return std::min<qsizetype>(CellSpan(a.value), kMaxCountedSpan);
    return 1;
}

// A cell's tag as a piece of a row too wide writes it: spanning no rows and span columns. With
// recordLine, a line along its top marks where one of the page's rows begins. The layout reads a
// tag's last style: the line goes first in it, and the cell's own style holds where both say.
QString rowPieceCellTag(QStringView tag, const std::vector<TagAttribute>& attributes, qsizetype span,
                        bool recordLine) {
    const auto style = std::find_if(attributes.begin(), attributes.end(),
                                    [](const TagAttribute& a) { return a.hasValue && a.name == u"style"; });
    EditedText out(tag);
    if (recordLine && style == attributes.end())
        out.insert(3, QStringLiteral(" style=\"%1\"").arg(kRecordLineStyle)); // after "<td" or "<th"
    for (auto a = attributes.begin(); a != attributes.end(); ++a) {
        if (recordLine && a == style) {
            out.insert(a->valueStart + 1, QStringLiteral("%1; ").arg(kRecordLineStyle));
        } else if (a->name == u"colspan" || a->name == u"rowspan") {
            const QString value = QString::number(a->name == u"colspan" ? span : 1);
            out.replace(a->start, a->end,
                        a->name.toString() + u'=' + (a->hasValue ? u'"' + value + u'"' : value));
        }
    }
    return std::move(out).result();
}

// What p costs the layout, read into cost.
qint64 addPiece(LayoutCost& cost, const Piece& p) {
    if (p.kind == Piece::Kind::Text)
        return cost.addText(p.text);
    return p.kind == Piece::Kind::Tag && !p.closing ? cost.addStartTag(p.name) : 0;
}

// How far a row is read ahead to tell whether it is wider than a real row.
constexpr qsizetype kRowReadAhead = 64 * 1024;

// What follows a cell's tag, read ahead up to the row's end (Ahead::Row; Ahead::RowCells ends at a
// closing row tag too), the cell's (Ahead::Cell) or the table's, tables within passed over: read is
// given each piece with the depth of the tables within at it, while it returns true.
enum class Ahead { RowCells, Row, Cell };

template <typename Read> void readAhead(QStringView html, Ahead upTo, Read read) {
    Pieces pieces(html);
    size_t depth = 0;
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.name == u"table") {
            if (p.closing && depth-- == 0)
                return;
            if (!p.closing && !p.selfClosing)
                ++depth;
        } else if (depth == 0 && (!p.closing || upTo == Ahead::RowCells) &&
                   (p.name == u"tr" || (upTo == Ahead::Cell && (p.name == u"td" || p.name == u"th")))) {
            return;
        }
        if (!read(pieces, p, depth))
            return;
    }
}

// The columns of the row whose first cell's tag starts html, up to most (past it: more than most).
qsizetype rowColumns(QStringView html, qsizetype most) {
    qsizetype columns = 0;
    readAhead(html, Ahead::RowCells, [&](const Pieces& pieces, const Piece& p, size_t depth) {
        if (depth == 0 && !p.closing && (p.name == u"td" || p.name == u"th"))
            columns += columnSpan(pieces.attributes());
        return columns <= most;
    });
    return columns;
}

// What follows a row's first cell's tag (Ahead::Row), or a cell's tag (Ahead::Cell), costs the
// layout up to the row's or the cell's end, tables within weighed; read until it passes limit.
qint64 costAhead(QStringView html, Ahead upTo, qint64 limit) {
    LayoutCost cost;
    qint64 weighedCost = upTo == Ahead::Cell ? kCellCost : 0;
    readAhead(html, upTo, [&](const Pieces&, const Piece& p, size_t depth) {
        weighedCost += WeighedCost(addPiece(cost, p), depth);
        return weighedCost <= limit;
    });
    return weighedCost;
}

// The elements open within a cell, as the layout reads them, with the tags that opened them, which
// a piece of the cell's text in a part of its own opens again.
class OpenElements {
public:
    void read(const Piece& p, QStringView tagText) {
        // A paragraph ends where another begins with no other block between (TagKinds.h).
        const int tag = FindTag(p.name);
        const unsigned kinds = tag >= 0 ? kTags[tag].kinds : 0;
        if (!p.closing && (kinds & kEndsParagraphTag)) {
            const auto block = std::find_if(open_.rbegin(), open_.rend(),
                                            [](const Element& e) { return e.kinds & kBlockTag; });
            if (block != open_.rend() && (block->kinds & kEndsParagraphTag))
                open_.resize(size_t(open_.rend() - block - 1));
        }
        // Those opened again are of the text's look and of its paragraphs, and of the head (a
        // title, read so that no piece begins within it); not a table's parts, nor what holds
        // nothing.
        if (p.selfClosing || tag < 0 || (kinds & (kVoidTag | kTablePartTag | kPageFrameTag)))
            return;
        if (p.closing) {
            closeLast(p.name);
            return;
        }
        if (p.name == u"li")
            closeLast(u"li", u"ul", u"ol");
        if (p.name == u"dt" || p.name == u"dd") {
            closeLast(u"dt", u"dl");
            closeLast(u"dd", u"dl");
        }
        open_.push_back({p.name, kinds, tagText});
    }
    // Whether a piece may begin here: not within a list, which would count its items anew, nor
    // within an element of the head, whose text is no text of the page's.
    bool holdPieces() const {
        return open_.size() <= kMostReopened &&
               std::none_of(open_.begin(), open_.end(),
                            [](const Element& e) { return (e.kinds & (kListTag | kHeadTag)) != 0; });
    }
    QString reopened() const {
        QString tags;
        for (const Element& e : open_)
            tags += e.tagText;
        return tags;
    }

private:
    static constexpr size_t kMostReopened = 32;
    struct Element {
        QString name;
        unsigned kinds; // its TagKind bits
        QStringView tagText;
    };
    // Closes the last element named name and those after it, unless one named stop or stop2 follows.
    void closeLast(QStringView name, QStringView stop = {}, QStringView stop2 = {}) {
        for (size_t i = open_.size(); i-- > 0;) {
            if (open_[i].name == name) {
                open_.resize(i);
                return;
            }
            if (open_[i].name == stop || open_[i].name == stop2)
                return;
        }
    }
    std::vector<Element> open_;
};

// Whether a piece of a cell's text may begin before p: text, or an element within the cell.
bool beginsPiece(const Piece& p) {
    if (p.kind == Piece::Kind::Text)
        return !std::all_of(p.text.begin(), p.text.end(), BreaksLine);
    return p.kind == Piece::Kind::Tag && !p.closing && !IsTag(p.name, kPageFrameTag | kTablePartTag);
}

// Whether a piece of a cell's text may begin at text[at], within a word of word characters read
// so far: after a blank, or within a word longer than a narrow line, but not within a pair of
// surrogates or a letter and its marks (nor within a character reference: see the caller).
constexpr qsizetype kLongWord = 200;

bool pieceMayBeginAt(QStringView text, qsizetype at, qint64 word) {
    if (at <= 0 || at >= text.size())
        return false;
    if (BreaksLine(text[at - 1]))
        return true;
    return word >= kLongWord && !text[at].isLowSurrogate() && !text[at].isMark();
}

} // namespace

bool HasCostlyTable(QStringView html) {
    Pieces pieces(html);
    LayoutCost cost;
    qint64 table = 0; // of the table read
    size_t depth = 0; // of the tables open at the place read
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        const qint64 added = addPiece(cost, p);
        if (depth > 0 && (table += WeighedCost(added, depth - 1)) > kMaxPartCost)
            return true;
        if (p.name == u"table" && !p.closing && !p.selfClosing)
            ++depth;
        else if (p.name == u"table" && p.closing && depth > 0 && --depth == 0)
            table = 0;
    }
    return false;
}

QString SplitLongTables(QStringView html, qsizetype maxCells, qsizetype maxRowCells, qsizetype rowPieceCells,
                        qint64 maxCost) {
    rowPieceCells = std::clamp<qsizetype>(rowPieceCells, 1, maxRowCells);
    struct Table {
        QStringView openingTag;
        qsizetype maxCells = 0;       // of a part of this table
        qint64 maxCost = 0;           // of a part of this table
        QStringView rowTag = u"<tr>"; // the tag that opened the row being read
        QString cellTag;              // the tag that opens each piece of the cell being read; none between
        qsizetype rowStart = -1;      // where that tag stands; -1 once the row was cut within
        qsizetype rows = 0;           // rows of the part before the row being read
        qsizetype width = 0;          // columns of the widest of them
        qsizetype rowCells = 0;       // columns of the row (or the piece of a row) being read
        qsizetype cellColumn = 0;     // columns before the cell being read in its row (or piece)
        qsizetype columns = 0;        // of the table's widest row so far, the one being read within
        qint64 partCost = 0;          // of the rows of the part before the row being read
        qint64 rowCost = 0;           // of the row (or the piece of a row) being read, so far
        bool wideRow = false;         // the row being read goes on in short rows
        bool rowRead = false;         // whether the row being read was read ahead for that
        bool firstPiece = false;      // the cells read are in the first short row of a wide row
        bool heavyRow = false;        // the row being read costs more than a part: cut between cells
        bool heavyCell = false;       // the cell being read costs more than a part: cut into pieces
        qint64 pieceStart = 0;        // the cost of the part where the piece of the cell being read began
        OpenElements inCell;          // the elements open within the cell being read
        // The cells of the part, as laid out, once the row being read ends.
        qsizetype cells() const { return (rows + (rowCells > 0)) * std::max(width, rowCells); }
    };
    std::vector<Table> open; // the tables open at the place read, the innermost last
    EditedText out(html);
    const auto endRow = [](Table& table) {
        if (table.rowCells > 0)
            ++table.rows;
        table.width = std::max(table.width, table.rowCells);
        table.columns = std::max(table.columns, table.rowCells);
        table.rowCells = 0;
        table.partCost += table.rowCost;
        table.rowCost = 0;
    };
    const auto newPart = [](Table& table, qsizetype rowCells = 0) {
        table.rows = table.width = 0;
        table.rowCells = rowCells;
        table.partCost = table.rowCost = 0;
    };
    // A row cut within goes on in the next part in the column it was cut at: an empty cell stands
    // for the columns before.
    const auto columnsBefore = [](QString& html, qsizetype columns) {
        if (columns > 0)
            html += QStringLiteral("<td colspan=\"%1\"></td>").arg(columns);
    };
    // A part ends within a row (in its cell, or before a cell) as wide as the table: an empty cell
    // stands for the columns after.
    const auto closeRow = [&](QString& html, const Table& table, bool inCell) {
        if (inCell)
            html += table.cellTag.startsWith(u"<th") ? u"</th>" : u"</td>";
        if (!table.wideRow)
            columnsBefore(html, table.columns - table.rowCells);
        html += u"</tr></table>";
    };
    const auto reopenRow = [&](QString& html, const Table& table, qsizetype column) {
        html += table.openingTag;
        html += table.rowTag;
        columnsBefore(html, column);
    };
    // A table within a cell is laid out with the table around it, in one piece: the cut of the
    // innermost table cuts the tables around it too, and their cell goes on in the next part of each.
    const auto cutAround = [&](QString& cut) {
        for (size_t k = open.size() - 1; k-- > 0;)
            closeRow(cut, open[k], true);
        for (size_t k = 0; k + 1 < open.size(); ++k) {
            Table& outer = open[k];
            // Opened as it was, without the line along the top of a first short row.
            reopenRow(cut, outer, outer.cellColumn);
            cut += outer.cellTag.isEmpty() ? QStringView(u"<td>") : QStringView(outer.cellTag);
            newPart(outer, std::max<qsizetype>(outer.rowCells, 1));
            outer.rowStart = -1;
        }
    };
    // The table goes on from at in a new part, rowCells columns of its row read: its part and the
    // tables around it end there, and open again.
    const auto cutBefore = [&](Table& table, qsizetype at, qsizetype rowCells = 0) {
        QString cut = QStringLiteral("</table>");
        cutAround(cut);
        out.insert(at, cut + table.openingTag.toString());
        newPart(table, rowCells);
    };
    // The row being read goes on at at in a part of its own: in the cell being read (inCell), opened
    // as it was with the elements open in it, or else before the cell whose tag stands at at.
    const auto cutRow = [&](qsizetype at, bool inCell) {
        Table& table = open.back();
        QString cut;
        closeRow(cut, table, inCell);
        cutAround(cut);
        reopenRow(cut, table, inCell ? table.cellColumn : table.rowCells);
        if (inCell)
            cut += table.cellTag + table.inCell.reopened();
        out.insert(at, cut);
        newPart(table, table.rowCells);
        table.rowStart = -1;
        table.firstPiece = false;
        table.pieceStart = 0;
    };
    // A piece of a cell holds some of its text: a cell whose part is full already goes on in the
    // next part from where its text begins.
    const auto cutsCellAt = [](const Table& table) {
        const qint64 cost = table.partCost + table.rowCost;
        return cost > table.maxCost && cost > table.pieceStart && table.inCell.holdPieces();
    };
    LayoutCost reading; // of the text read, for where its words end
    // What a piece read costs its layout counts for every table it stands in.
    const auto weigh = [&](qint64 cost) {
        for (size_t k = 0; k < open.size(); ++k)
            open[k].rowCost += WeighedCost(cost, open.size() - 1 - k);
    };
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (open.empty() || p.kind == Piece::Kind::Skipped) {
            if (p.name == u"table" && !p.closing && !p.selfClosing)
                open.push_back({pieces.read(), maxCells, maxCost});
            continue;
        }
        Table& table = open.back();
        // A cell that costs more than a part goes on in pieces, each in a part of its own: one
        // begins before the tag or text that the piece before would cost too much with.
        const bool cutsCell = table.heavyCell && !table.cellTag.isEmpty();
        if (cutsCell && cutsCellAt(table) && beginsPiece(p))
            cutRow(pieces.start(), true);
        if (p.kind == Piece::Kind::Text) {
            if (!cutsCell)
                weigh(addPiece(reading, p));
            qsizetype referenceEnd = 0; // past the character reference read last
            for (qsizetype i = 0; cutsCell && i < p.text.size(); ++i) {
                if (i >= referenceEnd && cutsCellAt(table) && pieceMayBeginAt(p.text, i, reading.word()))
                    cutRow(pieces.start() + i, true);
                if (p.text[i] == u'&')
                    if (const std::optional<Reference> r = ReadReference(p.text, i))
                        referenceEnd = r->end;
                weigh(reading.addCharacter(p.text[i]));
            }
            continue;
        }
        const QStringView tag = pieces.read();
        if (p.name == u"table") {
            if (p.closing) {
                open.pop_back();
            } else if (!p.selfClosing) {
                const int around = int(std::min<size_t>(open.size(), 8));
                open.push_back({tag, std::max<qsizetype>(1, maxCells >> around),
                                std::max<qint64>(1, maxCost >> around)});
            }
            weigh(addPiece(reading, p));
            continue;
        }
        if (p.name != u"td" && p.name != u"th") {
            weigh(addPiece(reading, p));
            if (p.name != u"tr" && !table.cellTag.isEmpty())
                table.inCell.read(p, tag);
            if (p.name == u"tr" && !p.closing) {
                endRow(table);
                table.rowTag = tag;
                table.cellTag.clear();
                table.rowStart = pieces.start();
                table.wideRow = table.rowRead = false;
                if (table.cells() >= table.maxCells || table.partCost >= table.maxCost)
                    cutBefore(table, pieces.start());
            }
            continue;
        }
        if (p.closing)
            continue;
        qsizetype span = columnSpan(pieces.attributes());
        if (!table.rowRead) {
            table.rowRead = true;
            const QStringView ahead = html.sliced(pieces.start());
            table.wideRow = rowColumns(ahead.left(kRowReadAhead), maxRowCells) > maxRowCells;
            // A row that makes the part cost more than it may begins a part of its own; one
            // that costs more itself goes on in further parts, cut between or within its cells.
            const qint64 row = costAhead(ahead, Ahead::Row, table.maxCost);
            table.heavyRow = row > table.maxCost;
            if (table.heavyRow)
                table.columns = std::max(table.columns, rowColumns(ahead, maxRowCells));
            table.firstPiece = table.wideRow;
            if (table.rows > 0 && table.partCost + row > table.maxCost && table.rowStart >= out.copied())
                cutBefore(table, table.rowStart);
        }
        // A row whose width the reading ahead did not reach goes on in short rows from here.
        if (table.rowCells + span > maxRowCells)
            table.wideRow = true;
        if (table.wideRow)
            span = std::min(span, rowPieceCells);
        const qint64 cell =
            table.heavyRow ? costAhead(html.sliced(pieces.position()), Ahead::Cell, table.maxCost) : 0;
        if (table.rowCells > 0 && table.rowCells + span > (table.wideRow ? rowPieceCells : maxRowCells)) {
            // A row of too many cells goes on in a row of its own, opened as it was, and in
            // the next part once the part holds enough cells.
            endRow(table);
            table.firstPiece = false;
            out.insert(pieces.start(), u"</tr>");
            if (table.cells() >= table.maxCells || table.partCost + cell > table.maxCost)
                cutBefore(table, pieces.start());
            out.insert(pieces.start(), table.rowTag);
            table.rowStart = -1;
        }
        // A row wider than those before begins a part of its own (see LongTables.h).
        const qsizetype widened = table.rowCells + span;
        if (table.rows > 0 && widened > table.width && (table.rows + 1) * widened > table.maxCells &&
            table.rowStart >= out.copied()) {
            const qint64 rowCost = table.rowCost;
            cutBefore(table, table.rowStart, table.rowCells);
            table.rowCost = rowCost;
        }
        // A costly row goes on in the next part, in its column, before a cell that would make the
        // part cost too much (one that costs more itself begins in the part and goes on in pieces).
        if (table.heavyRow && table.rowCells > 0 && cell <= table.maxCost &&
            table.partCost + table.rowCost + cell > table.maxCost)
            cutRow(pieces.start(), false);
        // The cells of a wide row's first short row are lined on top (kRecordLineStyle).
        table.cellTag =
            table.wideRow ? rowPieceCellTag(tag, pieces.attributes(), span, false) : tag.toString();
        const QString written =
            table.firstPiece ? rowPieceCellTag(tag, pieces.attributes(), span, true) : table.cellTag;
        if (written != tag)
            out.replace(pieces.start(), pieces.position(), written);
        table.cellColumn = table.rowCells;
        table.rowCells += span;
        table.heavyCell = cell > table.maxCost;
        table.inCell = {};
        table.pieceStart = table.partCost + table.rowCost + kCellCost;
        weigh(addPiece(reading, p));
    }
    return std::move(out).result();
}

} // namespace platform::html
