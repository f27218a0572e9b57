#include "platform/html/DeepTables.h"

#include "platform/html/HtmlPieces.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform::html {

namespace {

bool isTablePart(QStringView name) {
    static constexpr QStringView parts[] = {u"tr",    u"td",  u"th",       u"tbody",  u"thead",
                                            u"tfoot", u"col", u"colgroup", u"caption"};
    return std::find(std::begin(parts), std::end(parts), name) != std::end(parts);
}

} // namespace

QString FlattenDeepTables(const QString& html, int maxNesting) {
    if (html.count(QStringLiteral("<table"), Qt::CaseInsensitive) <= maxNesting)
        return html;
    QString out;
    qsizetype copied = 0;
    int depth = 0;
    // For each table open deeper than maxNesting: whether a row of it has begun.
    std::vector<bool> rowBegun;
    Pieces pieces(html);
    for (Piece piece = pieces.next(); piece.kind != Piece::Kind::End; piece = pieces.next()) {
        if (piece.kind != Piece::Kind::Tag)
            continue;
        const bool table = piece.name == QLatin1String("table");
        if (!table && !isTablePart(piece.name))
            continue;
        int level = depth; // of the table the tag belongs to
        if (table && !piece.closing)
            level = ++depth;
        else if (table && depth > 0)
            --depth;
        if (level <= maxNesting)
            continue;
        QLatin1String written("");
        if (table) {
            written = QLatin1String("<br>");
            if (piece.closing)
                rowBegun.pop_back();
            else
                rowBegun.push_back(false);
        } else if (piece.closing) {
            // What the next row or cell begins with keeps them apart.
        } else if (piece.name == QLatin1String("tr")) {
            if (rowBegun.back())
                written = QLatin1String("<br>");
            rowBegun.back() = true;
        } else if (piece.name == QLatin1String("td") || piece.name == QLatin1String("th")) {
            written = QLatin1String(" ");
        }
        out += QStringView(html).mid(copied, pieces.start() - copied);
        out += written;
        copied = pieces.position();
    }
    if (copied == 0)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

} // namespace platform::html
