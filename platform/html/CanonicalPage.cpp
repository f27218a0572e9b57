#include "platform/html/CanonicalPage.h"

#include "platform/html/GeometryBounds.h"
#include "platform/html/HtmlPieces.h"
#include "platform/html/TagKinds.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::html {

namespace {

template <typename Name, size_t N> bool isOneOf(const Name (&names)[N], std::type_identity_t<Name> name) {
    return std::binary_search(std::begin(names), std::end(names), name);
}

// The attributes the viewer knows besides "style", sorted by how their values are written (any
// other is left out): as written, their references resolved (links, names, colours), or as lengths
// read here, like a style.
constexpr QStringView kAsWrittenAttributes[] = {
    u"align",  u"alt",  u"background", u"bgcolor",    u"bordercolor", u"class",  u"color", u"content",
    u"dir",    u"face", u"href",       u"http-equiv", u"id",          u"media",  u"name",  u"nowrap",
    u"source", u"src",  u"start",      u"title",      u"type",        u"valign", u"value"};
constexpr QStringView kLengthAttributes[] = {u"border", u"cellpadding", u"cellspacing", u"colspan", u"height",
                                             u"hspace", u"rowspan",     u"size",        u"vspace",  u"width"};

// A character of CSS text, its escapes resolved: one written as an escape is never a delimiter.
struct CssChar {
    char32_t c;
    bool escaped;
};

bool isLetterOrDigit(char32_t c) {
    return c < 0x80 ? ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') || (c >= U'0' && c <= U'9')
                    : QChar::isLetterOrNumber(c);
}

// The text of css with its comments (each a blank) and escapes resolved. A string keeps its
// quotes, which are delimiters.
std::vector<CssChar> decodeCss(QStringView css) {
    const QList<uint> s = css.toUcs4();
    const qsizetype n = s.size();
    std::vector<CssChar> out;
    out.reserve(size_t(n));
    char32_t quote = 0;
    for (qsizetype i = 0; i < n;) {
        const char32_t c = s[i];
        if (!quote && c == U'/' && i + 1 < n && s[i + 1] == U'*') {
            qsizetype end = i + 2;
            while (end + 1 < n && !(s[end] == U'*' && s[end + 1] == U'/'))
                ++end;
            i = end + 1 < n ? end + 2 : n;
            out.push_back({U' ', false});
            continue;
        }
        if (c == U'\\') {
            if (i + 1 >= n)
                break; // a backslash at the end is left out
            const char32_t d = s[i + 1];
            if (HexValue(d) >= 0) {
                const qsizetype digits = ++i;
                char32_t value = 0;
                while (i < n && i - digits < 6 && HexValue(s[i]) >= 0)
                    value = value * 16 + char32_t(HexValue(s[i++]));
                if (i < n && IsHtmlBlank(s[i]))
                    i += s[i] == U'\r' && i + 1 < n && s[i + 1] == U'\n' ? 2 : 1;
                out.push_back({TextCodePoint(value), true});
                continue;
            }
            if (d != U'\n' && d != U'\r' && d != U'\f') {
                out.push_back({d, true});
                i += 2;
                continue;
            }
            if (quote) { // a string goes on on the next line
                i += d == U'\r' && i + 2 < n && s[i + 2] == U'\n' ? 3 : 2;
                continue;
            }
            // Otherwise a stray backslash, kept as it is below.
        }
        if (quote) {
            if (c == quote || c == U'\n' || c == U'\r' || c == U'\f')
                quote = 0;
        } else if (c == U'"' || c == U'\'') {
            quote = c;
        }
        out.push_back({c, false}); // no NUL: the page's were replaced
        ++i;
    }
    return out;
}

bool is(const CssChar& c, char32_t d) {
    return !c.escaped && c.c == d;
}

bool holdsAt(const std::vector<CssChar>& text, qsizetype i, std::u32string_view word) {
    return i + qsizetype(word.size()) <= qsizetype(text.size()) &&
           std::equal(word.begin(), word.end(), text.begin() + i,
                      [](char32_t w, const CssChar& c) { return is(c, w); });
}

using CssRange = std::pair<qsizetype, qsizetype>; // [from, to) in decoded text

// Gives visit (i, c) each unescaped character of text[from, to) outside strings, until it returns
// false; returns where it stopped.
template <typename Visit>
qsizetype forEachDelimiter(const std::vector<CssChar>& text, qsizetype from, qsizetype to, Visit visit) {
    char32_t quote = 0;
    for (qsizetype i = from; i < to; ++i) {
        const CssChar& c = text[size_t(i)];
        if (c.escaped)
            continue;
        if (quote) {
            if (c.c == quote)
                quote = 0;
        } else if (c.c == U'"' || c.c == U'\'') {
            quote = c.c;
        } else if (!visit(i, c.c)) {
            return i;
        }
    }
    return to;
}

// Splits text[from, to) at every delimiter outside strings and brackets.
std::vector<CssRange> splitCss(const std::vector<CssChar>& text, qsizetype from, qsizetype to,
                               char32_t delimiter) {
    std::vector<CssRange> parts;
    int depth = 0;
    qsizetype start = from;
    forEachDelimiter(text, from, to, [&](qsizetype i, char32_t c) {
        if (c == U'(' || c == U'[') {
            ++depth;
        } else if ((c == U')' || c == U']') && depth > 0) {
            --depth;
        } else if (c == delimiter && depth == 0) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
        return true;
    });
    parts.emplace_back(start, to);
    return parts;
}

// A character that a string of a value may hold as it is.
bool isPlainInString(char32_t c) {
    return c >= 0x20 && c != 0x7F && c != U'"' && c != U'\'' && c != U'\\' && c != U'<' && c != U'>' &&
           c != U'&' && c != 0xFFFD;
}

// text[r) written plainly, blanks run together and strings (when allowed) in single quotes:
// letters, digits and punctuation (escaped: "-" and "_"); nullopt for anything else, or nothing.
std::optional<QString> plainText(const std::vector<CssChar>& text, CssRange r,
                                 std::u32string_view punctuation, bool strings) {
    QString out;
    bool blank = false;
    for (qsizetype i = r.first; i < r.second; ++i) {
        const CssChar& c = text[size_t(i)];
        if (!c.escaped && IsHtmlBlank(c.c)) {
            blank = true;
            continue;
        }
        if (std::exchange(blank, false) && !out.isEmpty())
            out += u' ';
        if (strings && !c.escaped && (c.c == U'"' || c.c == U'\'')) {
            out += u'\'';
            for (++i; i < r.second && !is(text[size_t(i)], c.c); ++i) {
                if (!isPlainInString(text[size_t(i)].c))
                    return std::nullopt;
                out += QString::fromUcs4(&text[size_t(i)].c, 1);
            }
            if (i >= r.second)
                return std::nullopt; // a string left open
            out += u'\'';
            continue;
        }
        if (!isLetterOrDigit(c.c) &&
            !(c.escaped ? c.c == U'-' || c.c == U'_' : punctuation.find(c.c) != std::u32string_view::npos))
            return std::nullopt;
        out += QString::fromUcs4(&c.c, 1);
    }
    return out.isEmpty() ? std::nullopt : std::optional(std::move(out));
}

// The declaration text[r) as "name: value", nullopt when it is none the viewer reads.
std::optional<QString> plainDeclaration(const std::vector<CssChar>& text, CssRange r) {
    const std::vector<CssRange> sides = splitCss(text, r.first, r.second, U':');
    std::optional<QString> name = plainText(text, sides.front(), U"-_", false);
    if (!name || sides.size() < 2)
        return std::nullopt;
    for (QChar& c : *name) // in ASCII lower case, as the kept names are written
        c = c.unicode() < 0x80 ? c.toLower() : c;
    if (!isOneOf(kKeptStyleProperties, {QStringView(*name).utf16(), size_t(name->size())}))
        return std::nullopt;
    // "!important", its letters escaped or not, ends the value.
    qsizetype bang = sides[1].first;
    while (bang < r.second && !is(text[size_t(bang)], U'!'))
        ++bang;
    const bool important = bang < r.second;
    if (important) {
        const std::optional<QString> word = plainText(text, {bang + 1, r.second}, U"", false);
        if (!word || word->compare(u"important", Qt::CaseInsensitive) != 0)
            return std::nullopt;
    }
    const std::optional<QString> plain = plainText(text, {sides[1].first, bang}, U"#%.,-+()/_:?=~*", true);
    if (!plain)
        return std::nullopt;
    return *name + QStringLiteral(": ") + *plain + (important ? QStringLiteral(" !important") : QString());
}

QString declarations(const std::vector<CssChar>& text, qsizetype from, qsizetype to) {
    QStringList kept;
    for (const CssRange& r : splitCss(text, from, to, U';'))
        if (std::optional<QString> d = plainDeclaration(text, r))
            kept.append(std::move(*d));
    return BoundedStyle(kept.join(u"; "));
}

// Appends text with its references resolved, and "&", "<", ">" and '"' written as
// QString::toHtmlEscaped writes them: the only references a page keeps.
void appendResolved(QString& out, QStringView text) {
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'&' && c != u'<' && c != u'>' && c != u'"')
            continue;
        out += text.sliced(copied, i - copied);
        const std::optional<Reference> r = c == u'&' ? ReadReference(text, i) : std::nullopt;
        copied = r ? r->end : i + 1;
        i = copied - 1;
        const char32_t resolved = r ? r->c : c;
        out += QString::fromUcs4(&resolved, 1).toHtmlEscaped();
    }
    out += text.sliced(copied);
}

// A style sheet in the plain form: one rule a line; at-rules and empty rules left out.
QString canonicalStyleSheet(QStringView css) {
    const std::vector<CssChar> text = decodeCss(css);
    const qsizetype n = qsizetype(text.size());
    QString out;
    qsizetype i = 0;
    while (i < n) {
        const CssChar& c = text[size_t(i)];
        if (!c.escaped && (IsHtmlBlank(c.c) || c.c == U';' || c.c == U'}')) {
            ++i;
            continue;
        }
        // "<!--" and "-->" around a style sheet are passed over.
        if (holdsAt(text, i, U"<!--") || holdsAt(text, i, U"-->")) {
            i += holdsAt(text, i, U"<!--") ? 4 : 3;
            continue;
        }
        // A rule up to its block; an at-rule up to its ";" or past its block.
        const bool atRule = is(c, U'@');
        const qsizetype open = forEachDelimiter(
            text, i, n, [&](qsizetype, char32_t c) { return !(c == U'{' || (atRule && c == U';')); });
        if (open >= n)
            break;
        if (is(text[size_t(open)], U';')) {
            i = open + 1;
            continue;
        }
        int depth = 0; // of the blocks open from text[open] on
        const qsizetype close = forEachDelimiter(text, open, n, [&](qsizetype, char32_t c) {
            if (c == U'{')
                ++depth;
            return !(c == U'}' && --depth == 0);
        });
        const qsizetype end = close < n ? close + 1 : n; // past the block's "}"
        if (!atRule) {
            const std::optional<QString> selectors =
                plainText(text, {i, open}, U"-_.#:*>+~,[]=|\"'()", false);
            const qsizetype blockTo = end < n || is(text[size_t(end - 1)], U'}') ? end - 1 : end;
            const QString body = declarations(text, open + 1, std::max(open + 1, blockTo));
            if (selectors && !body.isEmpty())
                out += *selectors + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
        }
        i = end;
    }
    return out;
}

// Writes the tables nested deeper than kMaxTableNesting as their text: each such table and row on
// a line of its own, a blank between cells. Tags of rows and cells belong to the innermost table
// open, as Qt reads them; a closing table tag closes the innermost one.
class DeepTables {
public:
    // What a tag is written as when it belongs to a table too deep.
    std::optional<QStringView> flattened(const Piece& p) {
        const bool table = p.name == u"table";
        if (!table && !IsTag(p.name, kTablePartTag))
            return std::nullopt;
        int level = depth_; // of the table the tag belongs to
        if (table && !p.closing)
            level = ++depth_;
        else if (table && depth_ > 0)
            --depth_;
        if (level <= kMaxTableNesting)
            return std::nullopt;
        if (table) {
            rowBegun_.resize(size_t(depth_ - kMaxTableNesting));
            return u"<br>";
        }
        // What the next row or cell begins with keeps them apart.
        if (p.name == u"tr" && !p.closing)
            return std::exchange(rowBegun_.back(), true) ? u"<br>" : u"";
        return !p.closing && (p.name == u"td" || p.name == u"th") ? u" " : u"";
    }

private:
    int depth_ = 0;
    std::vector<char> rowBegun_; // of each table open deeper than kMaxTableNesting
};

} // namespace

QString CanonicalPage(QStringView page, const std::atomic_bool* stop) {
    const QString withoutNuls =
        page.contains(QChar(0)) ? page.toString().replace(QChar(0), QChar::ReplacementCharacter) : QString();
    const QStringView html = withoutNuls.isNull() ? page : QStringView(withoutNuls);
    QString out;
    out.reserve(html.size() + html.size() / 16);
    Pieces pieces(html);
    bool inStyle = false; // the last start tag read opened a style element
    bool endRead = false; // the text of a style or script was read: the next closing tag ends it
    // Qt matches every element against every style sheet before it: a sheet that repeats the one
    // before is left out (not an empty one: Qt reads the text after an empty style element
    // otherwise), as is every sheet past kMaxStyleSheets.
    qsizetype styleTag = 0; // where the last style element's start tag was written
    QString lastSheet;
    int sheets = 0;
    static constexpr QStringView kLeftOut = u"<!---->";
    qsizetype read = 0; // where the last piece ended
    std::vector<TableTag> tableTags;
    DeepTables deepTables;
    int images = 0;
    for (qsizetype count = 1;; ++count) {
        // Looked at now and then: 4,096 pieces take some milliseconds.
        if (stop && count % 4096 == 0 && *stop)
            return QString();
        const Piece p = pieces.next();
        // Comments between the pieces leave an empty one (for a run of them): the layout reads it
        // as an end of the text before it.
        if (pieces.start() > read && p.kind != Piece::Kind::Skipped && !out.endsWith(kLeftOut))
            out += kLeftOut;
        read = pieces.position();
        switch (p.kind) {
        case Piece::Kind::End:
            return BoundedSpans(std::move(out), tableTags);
        case Piece::Kind::Text: // a "<" that starts no tag among it
            appendResolved(out, p.text);
            break;
        case Piece::Kind::Skipped:
            // A style's text with its references resolved, and its end; a script's is left out.
            if (inStyle) {
                QString sheet = canonicalStyleSheet(ResolveReferences(pieces.read())).toHtmlEscaped();
                if ((!sheet.isEmpty() && sheet == lastSheet) || sheets >= kMaxStyleSheets) {
                    out.truncate(styleTag);
                } else {
                    out += sheet;
                    out += u"</style>";
                    lastSheet = std::move(sheet);
                    ++sheets;
                }
            }
            endRead = true;
            break;
        case Piece::Kind::Tag: {
            inStyle = false;
            if (std::exchange(endRead, false) && p.closing)
                break;
            // Any element the viewer does not keep (TagKinds.h) is left out, its text kept.
            if (!IsKeptTag(p.name) || (p.name == u"img" && !p.closing && ++images > kMaxImages))
                break;
            if (const std::optional<QStringView> text = deepTables.flattened(p)) {
                out += *text;
                break;
            }
            if (p.closing) {
                out += QStringLiteral("</") + p.name + u'>';
                if (p.name == u"table")
                    tableTags.push_back({TableTag::TableEnd, {}, {}});
                break;
            }
            inStyle = p.name == u"style" && !p.selfClosing;
            styleTag = out.size();
            out += u'<' + p.name;
            std::vector<QString> written; // as browsers do, the first of two attributes of a name counts
            TableTag cell{TableTag::Cell, {}, {}};
            for (const TagAttribute& a : pieces.attributes()) {
                const QString name = a.name.toString().toLower();
                const bool length = isOneOf(kLengthAttributes, name);
                if ((!length && name != u"style" && !isOneOf(kAsWrittenAttributes, name)) ||
                    std::find(written.begin(), written.end(), name) != written.end())
                    continue;
                written.push_back(name);
                if (!a.hasValue) {
                    out += u' ' + name;
                    continue;
                }
                QString value;
                if (name == u"style") {
                    const std::vector<CssChar> css = decodeCss(ResolveReferences(a.value));
                    value = declarations(css, 0, qsizetype(css.size())).toHtmlEscaped();
                    if (value.isEmpty())
                        continue;
                } else if (length) {
                    value = ResolveReferences(a.value).trimmed().toHtmlEscaped();
                    const std::optional<QString> bounded = BoundedAttribute(p.name, name, value);
                    if (name == u"colspan" || name == u"rowspan") {
                        const qsizetype from = out.size() + name.size() + 2; // its quote, past " name="
                        Span& span = name == u"colspan" ? cell.columns : cell.rows;
                        span = {from, from + value.size() + 2, bounded ? bounded->toInt() : CellSpan(value),
                                bounded.has_value()};
                    } else if (bounded) {
                        value = *bounded;
                    }
                } else {
                    appendResolved(value, a.value);
                }
                out += u' ' + name + QStringLiteral("=\"") + value + u'"';
            }
            out += p.selfClosing ? QStringView(u" />") : QStringView(u">");
            if (p.name == u"table" || p.name == u"tr")
                tableTags.push_back({p.name == u"table" ? TableTag::Table : TableTag::Row, {}, {}});
            else if (p.name == u"td" || p.name == u"th")
                tableTags.push_back(cell);
            break;
        }
        }
    }
}

} // namespace platform::html
