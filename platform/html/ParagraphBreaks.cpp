#include "platform/html/ParagraphBreaks.h"

#include "platform/html/HtmlPieces.h"

#include <algorithm>

namespace platform::html {

namespace {

// Elements that flow within a line; a new line is needed before them after a paragraph.
bool isInlineElement(QStringView name) {
    static constexpr QStringView names[] = {
        u"a",     u"abbr", u"acronym", u"b",      u"big", u"br",  u"cite", u"code", u"del", u"dfn",
        u"em",    u"font", u"i",       u"img",    u"ins", u"kbd", u"nobr", u"q",    u"s",   u"samp",
        u"small", u"span", u"strike",  u"strong", u"sub", u"sup", u"tt",   u"u",    u"var", u"label"};
    return IsOneOf(name, names);
}

// Whether what follows, past blanks and comments, is text or an inline element.
bool inlineFollows(QStringView rest) {
    Pieces ahead(rest);
    for (Piece p = ahead.next(); p.kind != Piece::Kind::End; p = ahead.next()) {
        if (p.kind == Piece::Kind::Tag)
            return !p.closing && isInlineElement(p.name);
        if (p.kind == Piece::Kind::Text &&
            !std::all_of(p.text.begin(), p.text.end(), [](QChar c) { return IsHtmlBlank(c.unicode()); }))
            return true; // text, or a "<" that starts no tag, which is shown as text
    }
    return false;
}

} // namespace

QString BreakLinesAfterParagraphs(QStringView html) {
    EditedText out(html);
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next())
        if (p.kind == Piece::Kind::Tag && p.closing && p.name == u"p" &&
            inlineFollows(html.sliced(pieces.position())))
            out.insert(pieces.position(), u"<div></div>");
    return std::move(out).result();
}

} // namespace platform::html
