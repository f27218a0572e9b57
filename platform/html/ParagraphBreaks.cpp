#include "platform/html/ParagraphBreaks.h"

#include <array>

namespace platform::html {

namespace {

const QString LineBreakMark = QStringLiteral("<div></div>");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u':' || c == u'-' || c == u'_';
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

// The end of the markup that starts with "<" at i: a comment, or a tag whose quoted attribute
// values may hold ">". The length of the text when it does not end.
qsizetype markupEnd(QStringView s, qsizetype i) {
    const qsizetype n = s.size();
    if (s.mid(i).startsWith(u"<!--")) {
        const qsizetype e = s.indexOf(u"-->", i + 4);
        return e < 0 ? n : e + 3;
    }
    QChar quote;
    for (qsizetype j = i + 1; j < n; ++j) {
        const QChar c = s[j];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return j + 1;
        }
    }
    return n;
}

struct Tag {
    QStringView name; // empty for a comment or a declaration
    bool closing = false;
    qsizetype end = 0;
};

// The tag that starts with "<" at i, or an empty name when "<" starts no tag (then it is text).
Tag readTag(QStringView s, qsizetype i) {
    Tag t;
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (j < n && s[j] == u'!') {
        t.end = markupEnd(s, i);
        return t;
    }
    if (j < n && s[j] == u'/') {
        t.closing = true;
        ++j;
    }
    const qsizetype nameStart = j;
    if (j >= n || !s[j].isLetter())
        return {};
    while (j < n && isNameChar(s[j]))
        ++j;
    t.name = s.mid(nameStart, j - nameStart);
    t.end = markupEnd(s, i);
    return t;
}

// Whether what follows position i, past blanks and comments, is text or an inline element.
bool inlineFollows(QStringView s, qsizetype i) {
    const qsizetype n = s.size();
    while (i < n) {
        if (isBlank(s[i])) {
            ++i;
            continue;
        }
        if (s[i] != u'<')
            return true;
        const Tag t = readTag(s, i);
        if (t.end == 0)
            return true; // a "<" that starts no tag is shown as text
        if (!t.name.isEmpty())
            return !t.closing && isInlineElement(t.name);
        i = t.end; // a comment
    }
    return false;
}

// The end of a script's or a style's content, past its closing tag.
qsizetype rawTextEnd(QStringView s, qsizetype from, QStringView name) {
    const qsizetype n = s.size();
    for (qsizetype i = s.indexOf(u"</", from); i >= 0; i = s.indexOf(u"</", i + 2)) {
        const QStringView rest = s.mid(i + 2);
        if (rest.startsWith(name, Qt::CaseInsensitive) &&
            (rest.size() == name.size() || !isNameChar(rest[name.size()])))
            return markupEnd(s, i);
    }
    return n;
}

} // namespace

QString BreakLinesAfterParagraphs(QStringView html) {
    QString out;
    qsizetype copied = 0; // html up to here is in out
    const qsizetype n = html.size();
    qsizetype i = html.indexOf(u'<');
    while (i >= 0 && i < n) {
        const Tag t = readTag(html, i);
        if (t.end == 0) {
            i = html.indexOf(u'<', i + 1);
            continue;
        }
        qsizetype next = t.end;
        if (!t.closing && (t.name.compare(u"script", Qt::CaseInsensitive) == 0 ||
                           t.name.compare(u"style", Qt::CaseInsensitive) == 0))
            next = rawTextEnd(html, t.end, t.name);
        else if (t.closing && t.name.compare(u"p", Qt::CaseInsensitive) == 0 && inlineFollows(html, t.end)) {
            if (out.isEmpty())
                out.reserve(n + n / 16);
            out.append(html.mid(copied, t.end - copied));
            out.append(LineBreakMark);
            copied = t.end;
        }
        i = next < n ? html.indexOf(u'<', next) : -1;
    }
    if (copied == 0)
        return html.toString();
    out.append(html.mid(copied));
    return out;
}

} // namespace platform::html
