#include "platform/html/ParagraphBreaks.h"

#include "platform/html/HtmlPieces.h"

#include <algorithm>
#include <array>

namespace platform::html {

namespace {

const QString LineBreakMark = QStringLiteral("<div></div>");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Elements that flow within a line; a new line is needed before them after a paragraph.
bool isInlineElement(QStringView name) {
    static constexpr std::array<const char16_t*, 30> names = {
        u"a",     u"abbr", u"acronym", u"b",      u"big", u"br",  u"cite", u"code", u"del", u"dfn",
        u"em",    u"font", u"i",       u"img",    u"ins", u"kbd", u"nobr", u"q",    u"s",   u"samp",
        u"small", u"span", u"strike",  u"strong", u"sub", u"sup", u"tt",   u"u",    u"var", u"label"};
    for (const char16_t* n : names)
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether what follows, past blanks and comments, is text or an inline element.
bool inlineFollows(QStringView rest) {
    Pieces ahead(rest);
    for (Piece p = ahead.next(); p.kind != Piece::Kind::End; p = ahead.next()) {
        if (p.kind == Piece::Kind::Tag)
            return !p.closing && isInlineElement(p.name);
        if (p.kind == Piece::Kind::Text && !std::all_of(p.text.begin(), p.text.end(), isBlank))
            return true; // text, or a "<" that starts no tag, which is shown as text
    }
    return false;
}

} // namespace

QString BreakLinesAfterParagraphs(QStringView html) {
    QString out;
    qsizetype copied = 0; // html up to here is in out
    const qsizetype n = html.size();
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind != Piece::Kind::Tag || !p.closing || p.name != u"p")
            continue;
        const qsizetype end = pieces.position();
        if (!inlineFollows(html.sliced(end)))
            continue;
        if (out.isEmpty())
            out.reserve(n + n / 16);
        out.append(html.mid(copied, end - copied));
        out.append(LineBreakMark);
        copied = end;
    }
    if (copied == 0)
        return html.toString();
    out.append(html.mid(copied));
    return out;
}

} // namespace platform::html
