#pragma once
// What the table cutter (SplitLongTables) must keep of a page: its text, in order, and every tag
// of it, in order, among the tags it adds (the closing and opening tags of a cut). A cell's tag in
// a row too wide is written anew (its spans changed): it is matched by its name.

#include "platform/html/HtmlPieces.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace kordo::fuzz {

// Empty when out keeps the text and the tags of in; else what was lost.
inline QString LostByTheCut(QStringView in, QStringView out) {
    using platform::html::Piece;
    using platform::html::Pieces;
    struct Read {
        QString text;               // the text between tags, all of it
        std::vector<QString> tags;  // each tag as written
        std::vector<QString> names; // "td", "/td"
    };
    const auto read = [](QStringView html) {
        Read r;
        Pieces pieces(html);
        for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
            if (p.kind == Piece::Kind::Text) {
                r.text += p.text;
            } else {
                r.tags.push_back(html.sliced(pieces.start(), pieces.position() - pieces.start()).toString());
                r.names.push_back((p.closing ? QStringLiteral("/") : QString()) + p.name);
            }
        }
        return r;
    };
    const Read a = read(in), b = read(out);
    if (a.text != b.text)
        return QStringLiteral("the text");
    size_t j = 0;
    for (size_t i = 0; i < a.tags.size(); ++i) {
        const bool cell = a.names[i] == u"td" || a.names[i] == u"th";
        while (j < b.tags.size() && b.tags[j] != a.tags[i] && !(cell && b.names[j] == a.names[i]))
            ++j;
        if (j == b.tags.size())
            return QStringLiteral("tag %1 (%2)").arg(i).arg(a.tags[i]);
        ++j;
    }
    return {};
}

} // namespace kordo::fuzz
