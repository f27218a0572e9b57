#include "platform/html/ParagraphBreaks.h"

#include "platform/html/HtmlPieces.h"

#include <algorithm>

namespace platform::html {

// The elements CanonicalPage writes that flow within a line; a new line is needed before them
// after a paragraph.
constexpr QStringView kInlineElements[] = {
    u"a",    u"b", u"big",  u"br",    u"cite", u"code",   u"dfn", u"em",  u"font", u"i", u"img", u"kbd",
    u"nobr", u"s", u"samp", u"small", u"span", u"strong", u"sub", u"sup", u"tt",   u"u", u"var"};

QString BreakLinesAfterParagraphs(QStringView html) {
    EditedText out(html);
    Pieces pieces(html);
    qsizetype closed = -1; // past a </p> that only blanks have followed
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        const bool text = p.kind == Piece::Kind::Text;
        if (text &&
            std::all_of(p.text.begin(), p.text.end(), [](QChar c) { return IsHtmlBlank(c.unicode()); }))
            continue;
        if (closed >= 0 &&
            (text || (p.kind == Piece::Kind::Tag && !p.closing && IsOneOf(p.name, kInlineElements))))
            out.insert(closed, u"<div></div>");
        closed = p.kind == Piece::Kind::Tag && p.closing && p.name == u"p" ? pieces.position() : -1;
    }
    return std::move(out).result();
}

} // namespace platform::html
