/*
 * Cuts HTML into pieces in one forward pass and resolves the character references in its text.
 * Pieces::next moves a cursor over the text and has readAttribute find where a tag ends; an
 * opening script or style leaves its closing tag's name in rawEnd_, so that the next call returns
 * the raw text whole. ReadReference decodes one reference, and ResolveReferences applies it along
 * a text, writing through EditedText; CellSpan uses that for span values. Text and attribute views
 * point into the caller's text, which must outlive them.
 */
#include "platform/html/HtmlPieces.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace platform::html {

namespace {

// Reads an attribute of a tag from i, as a browser does; false at the end of the tag (at its ">",
// or at the end of the text), with open set when it ends within a quoted value.
bool readAttribute(QStringView tag, qsizetype& i, TagAttribute& attribute, bool& open) {
    const qsizetype n = tag.size();
    const auto blank = [](QChar c) { return c.isSpace(); };
    // Passes over blanks, "/" and stray "=": a name is what follows.
    i = RunEnd(tag, i, [](QChar c) { return c.isSpace() || c == u'/' || c == u'='; });
    if (i >= n || tag[i] == u'>')
        return false;
    // The character here is no blank, "/", "=" or ">", so a name has at least one character and i
    // moves on with each attribute. The loop in next() needs this to end.
    const qsizetype start = i;
    i = RunEnd(tag, i, [](QChar c) { return !c.isSpace() && c != u'=' && c != u'>' && c != u'/'; });
    // Complete as it stands for an attribute without a value: in <td nowrap> valueStart and end
    // both lie just past the name. The steps below change them only when "=" follows.
    attribute = {.start = start, .name = tag.sliced(start, i - start), .valueStart = i, .end = i};
    // k looks ahead over blanks while i stays at the end of the name, so that blanks followed by
    // no "=" are not counted into the attribute.
    qsizetype k = RunEnd(tag, i, blank);
    if (k >= n || tag[k] != u'=')
        return true;
    k = RunEnd(tag, k + 1, blank);
    attribute.hasValue = true;
    attribute.valueStart = k;
    if (k < n && (tag[k] == u'"' || tag[k] == u'\'')) {
        // A quote that is never closed takes the rest of the text: the attribute is dropped, i
        // goes to the end, and open tells the caller that the last character belongs to a value
        // and not to the tag.
        const qsizetype close = tag.indexOf(tag[k], k + 1);
        if (close < 0) {
            i = n;
            open = true;
            return false;
        }
        attribute.value = tag.sliced(k + 1, close - k - 1);
        i = close + 1;
    } else {
        // Without quotes a "/" is part of the value: href=a/b gives "a/b". A ">" right after the
        // "=" gives an empty value with hasValue set.
        i = RunEnd(tag, k, [](QChar c) { return !c.isSpace() && c != u'>'; });
        attribute.value = tag.sliced(k, i - k);
    }
    attribute.end = i;
    return true;
}

} // namespace

Piece Pieces::next() {
    const qsizetype n = s_.size();
    start_ = i_;
    attributes_.clear();
    // The last call returned an opening script or style. Its text runs up to the closing tag,
    // which is left for the call after this one, or to the end of the text if there is none. The
    // piece is returned even when empty, as for <script></script>.
    if (!rawEnd_.isEmpty()) {
        const qsizetype end = s_.indexOf(rawEnd_, i_, Qt::CaseInsensitive);
        i_ = end < 0 ? n : end;
        rawEnd_.clear();
        return {.kind = Piece::Kind::Skipped};
    }
    while (i_ < n) {
        // Set anew on each turn, so that a piece returned after a skipped comment starts behind
        // it. The skipped characters then belong to no piece: they lie between the last position()
        // and the new start().
        start_ = i_;
        const bool lt = s_[i_] == u'<';
        const QChar c1 = i_ + 1 < n ? s_[i_ + 1] : QChar();
        if (lt && (c1 == u'!' || c1 == u'?' || (c1 == u'/' && !(i_ + 2 < n && IsAsciiLetter(s_[i_ + 2]))))) {
            // A comment ends at "-->"; a declaration, processing instruction or bogus closing tag at ">".
            const bool comment = s_.sliced(i_).startsWith(u"<!--");
            // With its end missing, the construct takes the whole rest of the text; the loop then
            // stops and next() returns End.
            const qsizetype end = comment ? s_.indexOf(u"-->", i_ + 4) : s_.indexOf(u'>', i_);
            i_ = end < 0 ? n : end + (comment ? 3 : 1);
            continue;
        }
        // In plain text such as "a/b" this is true as well, so it counts only once lt has been
        // tested. nameStart may lie past the end, as for a lone "<" closing the text, hence the
        // bound is tested before the character is read.
        const bool closing = c1 == u'/';
        const qsizetype nameStart = i_ + (closing ? 2 : 1);
        if (!lt || nameStart >= n || !IsAsciiLetter(s_[nameStart])) { // a "<" that starts no tag is text
            // Searching from the next character lets a "<" that is text be passed over, and each
            // text piece holds at least one character. "a < b" comes out as two pieces, "a " and
            // "< b".
            const qsizetype next = s_.indexOf(u'<', i_ + 1);
            i_ = next < 0 ? n : next;
            return {.kind = Piece::Kind::Text, .text = s_.sliced(start_, i_ - start_)};
        }
        // A name runs up to a blank, "/" or ">": "<td\uFFFD>" names no cell.
        const qsizetype j =
            RunEnd(s_, nameStart, [](QChar c) { return !c.isSpace() && c != u'/' && c != u'>'; });
        Piece p{.kind = Piece::Kind::Tag,
                .name = s_.sliced(nameStart, j - nameStart).toString().toLower(),
                .closing = closing};
        // The tag ends at the first ">" not within a value quoted right after "=", or with the text.
        const QStringView tag = s_.sliced(start_);
        // Counted from the tag's "<", as are the places in attributes_. readAttribute moves it on
        // to the ">" or the end of the text. A closing tag's attributes are read too, since a
        // quoted ">" must not end it, but they are not kept.
        qsizetype end = j - start_;
        bool open = false;
        for (TagAttribute a; readAttribute(tag, end, a, open);)
            if (!closing)
                attributes_.push_back(a);
        // The last of the tag that is no blank, a value's closing quote say, is its "/".
        qsizetype last = start_ + end - 1;
        // Stops at the latest on the tag's name, whose first character is a letter, so last never
        // runs off the front.
        while (s_[last].isSpace())
            --last;
        p.selfClosing = !open && s_[last] == u'/';
        // One past the ">"; the bound matters for a tag cut off by the end of the text, where end
        // already stands there.
        i_ = std::min(start_ + end + 1, n);
        if (!closing && !p.selfClosing && (p.name == u"script" || p.name == u"style"))
            rawEnd_ = QStringLiteral("</") + p.name;
        return p;
    }
    start_ = i_;
    return {};
}

namespace {

// The names of HTML 4 and the few more the layout reads, sorted; each stands for one character.
struct NamedReference {
    QStringView name;
    char16_t c;
};
// ReadReference searches this by halves, so a new entry must keep the order of UTF-16 code units:
// capitals before small letters ("Zeta" before "aacute") and a prefix before longer names ("sup"
// before "sup1"). Case counts: "Dagger" and "dagger" are different characters.
constexpr NamedReference kNamedReferences[] = {
    {u"AElig", 0x00C6},   {u"AMP", 0x0026},     {u"Aacute", 0x00C1},  {u"Acirc", 0x00C2},
    {u"Agrave", 0x00C0},  {u"Alpha", 0x0391},   {u"Aring", 0x00C5},   {u"Atilde", 0x00C3},
    {u"Auml", 0x00C4},    {u"Beta", 0x0392},    {u"Ccedil", 0x00C7},  {u"Chi", 0x03A7},
    {u"Dagger", 0x2021},  {u"Delta", 0x0394},   {u"ETH", 0x00D0},     {u"Eacute", 0x00C9},
    {u"Ecirc", 0x00CA},   {u"Egrave", 0x00C8},  {u"Epsilon", 0x0395}, {u"Eta", 0x0397},
    {u"Euml", 0x00CB},    {u"GT", 0x003E},      {u"Gamma", 0x0393},   {u"Iacute", 0x00CD},
    {u"Icirc", 0x00CE},   {u"Igrave", 0x00CC},  {u"Iota", 0x0399},    {u"Iuml", 0x00CF},
    {u"Kappa", 0x039A},   {u"LT", 0x003C},      {u"Lambda", 0x039B},  {u"Mu", 0x039C},
    {u"Ntilde", 0x00D1},  {u"Nu", 0x039D},      {u"OElig", 0x0152},   {u"Oacute", 0x00D3},
    {u"Ocirc", 0x00D4},   {u"Ograve", 0x00D2},  {u"Omega", 0x03A9},   {u"Omicron", 0x039F},
    {u"Oslash", 0x00D8},  {u"Otilde", 0x00D5},  {u"Ouml", 0x00D6},    {u"Phi", 0x03A6},
    {u"Pi", 0x03A0},      {u"Prime", 0x2033},   {u"Psi", 0x03A8},     {u"QUOT", 0x0022},
    {u"Rho", 0x03A1},     {u"Scaron", 0x0160},  {u"Sigma", 0x03A3},   {u"THORN", 0x00DE},
    {u"Tau", 0x03A4},     {u"Theta", 0x0398},   {u"Uacute", 0x00DA},  {u"Ucirc", 0x00DB},
    {u"Ugrave", 0x00D9},  {u"Upsilon", 0x03A5}, {u"Uuml", 0x00DC},    {u"Xi", 0x039E},
    {u"Yacute", 0x00DD},  {u"Yuml", 0x0178},    {u"Zeta", 0x0396},    {u"aacute", 0x00E1},
    {u"acirc", 0x00E2},   {u"acute", 0x00B4},   {u"aelig", 0x00E6},   {u"agrave", 0x00E0},
    {u"alefsym", 0x2135}, {u"alpha", 0x03B1},   {u"amp", 0x0026},     {u"and", 0x2227},
    {u"ang", 0x2220},     {u"apos", 0x0027},    {u"aring", 0x00E5},   {u"asymp", 0x2248},
    {u"atilde", 0x00E3},  {u"auml", 0x00E4},    {u"bdquo", 0x201E},   {u"beta", 0x03B2},
    {u"brvbar", 0x00A6},  {u"bull", 0x2022},    {u"cap", 0x2229},     {u"ccedil", 0x00E7},
    {u"cedil", 0x00B8},   {u"cent", 0x00A2},    {u"chi", 0x03C7},     {u"circ", 0x02C6},
    {u"clubs", 0x2663},   {u"cong", 0x2245},    {u"copy", 0x00A9},    {u"crarr", 0x21B5},
    {u"cup", 0x222A},     {u"curren", 0x00A4},  {u"dArr", 0x21D3},    {u"dagger", 0x2020},
    {u"darr", 0x2193},    {u"deg", 0x00B0},     {u"delta", 0x03B4},   {u"diams", 0x2666},
    {u"divide", 0x00F7},  {u"eacute", 0x00E9},  {u"ecirc", 0x00EA},   {u"egrave", 0x00E8},
    {u"empty", 0x2205},   {u"emsp", 0x2003},    {u"ensp", 0x2002},    {u"epsilon", 0x03B5},
    {u"equiv", 0x2261},   {u"eta", 0x03B7},     {u"eth", 0x00F0},     {u"euml", 0x00EB},
    {u"euro", 0x20AC},    {u"exist", 0x2203},   {u"fnof", 0x0192},    {u"forall", 0x2200},
    {u"frac12", 0x00BD},  {u"frac14", 0x00BC},  {u"frac34", 0x00BE},  {u"frasl", 0x2044},
    {u"gamma", 0x03B3},   {u"ge", 0x2265},      {u"gt", 0x003E},      {u"hArr", 0x21D4},
    {u"harr", 0x2194},    {u"hearts", 0x2665},  {u"hellip", 0x2026},  {u"iacute", 0x00ED},
    {u"icirc", 0x00EE},   {u"iexcl", 0x00A1},   {u"igrave", 0x00EC},  {u"image", 0x2111},
    {u"infin", 0x221E},   {u"int", 0x222B},     {u"iota", 0x03B9},    {u"iquest", 0x00BF},
    {u"isin", 0x2208},    {u"iuml", 0x00EF},    {u"kappa", 0x03BA},   {u"lArr", 0x21D0},
    {u"lambda", 0x03BB},  {u"lang", 0x2329},    {u"laquo", 0x00AB},   {u"larr", 0x2190},
    {u"lceil", 0x2308},   {u"ldquo", 0x201C},   {u"le", 0x2264},      {u"lfloor", 0x230A},
    {u"lowast", 0x2217},  {u"loz", 0x25CA},     {u"lrm", 0x200E},     {u"lsaquo", 0x2039},
    {u"lsquo", 0x2018},   {u"lt", 0x003C},      {u"macr", 0x00AF},    {u"mdash", 0x2014},
    {u"micro", 0x00B5},   {u"middot", 0x00B7},  {u"minus", 0x2212},   {u"mu", 0x03BC},
    {u"nabla", 0x2207},   {u"nbsp", 0x00A0},    {u"ndash", 0x2013},   {u"ne", 0x2260},
    {u"ni", 0x220B},      {u"not", 0x00AC},     {u"notin", 0x2209},   {u"nsub", 0x2284},
    {u"ntilde", 0x00F1},  {u"nu", 0x03BD},      {u"oacute", 0x00F3},  {u"ocirc", 0x00F4},
    {u"oelig", 0x0153},   {u"ograve", 0x00F2},  {u"oline", 0x203E},   {u"omega", 0x03C9},
    {u"omicron", 0x03BF}, {u"oplus", 0x2295},   {u"or", 0x2228},      {u"ordf", 0x00AA},
    {u"ordm", 0x00BA},    {u"oslash", 0x00F8},  {u"otilde", 0x00F5},  {u"otimes", 0x2297},
    {u"ouml", 0x00F6},    {u"para", 0x00B6},    {u"part", 0x2202},    {u"percnt", 0x0025},
    {u"permil", 0x2030},  {u"perp", 0x22A5},    {u"phi", 0x03C6},     {u"pi", 0x03C0},
    {u"piv", 0x03D6},     {u"plusmn", 0x00B1},  {u"pound", 0x00A3},   {u"prime", 0x2032},
    {u"prod", 0x220F},    {u"prop", 0x221D},    {u"psi", 0x03C8},     {u"quot", 0x0022},
    {u"rArr", 0x21D2},    {u"radic", 0x221A},   {u"rang", 0x232A},    {u"raquo", 0x00BB},
    {u"rarr", 0x2192},    {u"rceil", 0x2309},   {u"rdquo", 0x201D},   {u"real", 0x211C},
    {u"reg", 0x00AE},     {u"rfloor", 0x230B},  {u"rho", 0x03C1},     {u"rlm", 0x200F},
    {u"rsaquo", 0x203A},  {u"rsquo", 0x2019},   {u"sbquo", 0x201A},   {u"scaron", 0x0161},
    {u"sdot", 0x22C5},    {u"sect", 0x00A7},    {u"shy", 0x00AD},     {u"sigma", 0x03C3},
    {u"sigmaf", 0x03C2},  {u"sim", 0x223C},     {u"spades", 0x2660},  {u"sub", 0x2282},
    {u"sube", 0x2286},    {u"sum", 0x2211},     {u"sup", 0x2283},     {u"sup1", 0x00B9},
    {u"sup2", 0x00B2},    {u"sup3", 0x00B3},    {u"supe", 0x2287},    {u"szlig", 0x00DF},
    {u"tau", 0x03C4},     {u"there4", 0x2234},  {u"theta", 0x03B8},   {u"thetasym", 0x03D1},
    {u"thinsp", 0x2009},  {u"thorn", 0x00FE},   {u"tilde", 0x02DC},   {u"times", 0x00D7},
    {u"trade", 0x2122},   {u"uArr", 0x21D1},    {u"uacute", 0x00FA},  {u"uarr", 0x2191},
    {u"ucirc", 0x00FB},   {u"ugrave", 0x00F9},  {u"uml", 0x00A8},     {u"upsih", 0x03D2},
    {u"upsilon", 0x03C5}, {u"uuml", 0x00FC},    {u"weierp", 0x2118},  {u"xi", 0x03BE},
    {u"yacute", 0x00FD},  {u"yen", 0x00A5},     {u"yuml", 0x00FF},    {u"zeta", 0x03B6},
    {u"zwj", 0x200D},     {u"zwnj", 0x200C},
};

// What a numeric reference to 0x80 to 0x9F stands for, as browsers read it: the character of
// windows-1252 (those it has none for stand for themselves).
constexpr char16_t kWindows1252[0x20] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// Takes text[at] to be the "&" without testing it. An empty result means that this "&" is plain
// text, as in "a & b" or "&unknown;", and the caller leaves it as written.
std::optional<Reference> ReadReference(QStringView text, qsizetype at) {
    const qsizetype n = text.size();
    qsizetype j = at + 1;
    if (j < n && text[j] == u'#') {
        const bool hex = j + 1 < n && (text[j + 1] == u'x' || text[j + 1] == u'X');
        j += hex ? 2 : 1;
        const qsizetype digitsFrom = j;
        char32_t code = 0;
        for (; j < n; ++j) {
            const int digit = HexValue(text[j].unicode());
            if (digit < 0 || (!hex && digit > 9))
                break;
            // Held at one past the last code point, so that any number of digits can be read
            // without overflow. "&#99999999;" ends at 0x110000, which TextCodePoint turns into
            // U+FFFD.
            code = std::min<char32_t>(0x110000, code * (hex ? 16 : 10) + char32_t(digit));
        }
        if (j == digitsFrom)
            return std::nullopt;
        // "&#150;" is 0x96, so entry 0x16 of the table gives U+2013, an en dash.
        if (code >= 0x80 && code < 0xA0)
            code = kWindows1252[code - 0x80];
        return Reference{TextCodePoint(code), j < n && text[j] == u';' ? j + 1 : j};
    }
    // No name is longer than "thetasym".
    constexpr qsizetype kLongestName = 8;
    // The window has room for the longest name and its ";": in "&thetasym;" the run starts at 1
    // and stops at 8 characters on, at 9. A long run of letters after an "&" is thus never read
    // through to its end.
    const qsizetype semicolon = RunEnd(text.first(std::min(n, j + kLongestName + 1)), j,
                                       [](QChar c) { return IsAsciiLetter(c) || (c >= u'0' && c <= u'9'); });
    if (semicolon >= n || text[semicolon] != u';')
        return std::nullopt;
    const QStringView name = text.sliced(j, semicolon - j);
    // The search gives the first entry not below the name, which need not be the name itself:
    // "foo" lands on "forall". Hence the test for equality after it.
    const auto e = std::lower_bound(std::begin(kNamedReferences), std::end(kNamedReferences), name,
                                    [](const NamedReference& e, QStringView name) { return e.name < name; });
    if (e == std::end(kNamedReferences) || e->name != name)
        return std::nullopt;
    return Reference{e->c, semicolon + 1};
}

QString ResolveReferences(QStringView text) {
    EditedText out(text);
    // The search goes on in the source text behind each resolved reference, never in what was put
    // in its place, so nothing is resolved twice: "&amp;lt;" becomes "&lt;" and not "<".
    for (qsizetype amp = text.indexOf(u'&'); amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
        if (const std::optional<Reference> r = ReadReference(text, amp)) {
            out.replace(amp, r->end, QString::fromUcs4(&r->c, 1));
            amp = r->end - 1;
        }
    }
    return std::move(out).result();
}

int CellSpan(QStringView value) {
    // Kept in a variable because v is only a view into it. It stays null when there is no "&", and
    // the value is then read without a copy.
    const QString resolved = value.contains(u'&') ? ResolveReferences(value) : QString();
    QStringView v = (resolved.isNull() ? value : QStringView(resolved)).trimmed();
    v = v.sliced(v.startsWith(u'+') ? 1 : 0);
    // A number of more digits than an int holds counts as the most it holds; none as 1.
    qint64 span = 0;
    for (const QChar c : v) {
        if (c < u'0' || c > u'9')
            return 1;
        // Capped at every digit, so the product stays far within 64 bits however long the number
        // is.
        span = std::min<qint64>(span * 10 + (c.unicode() - u'0'), std::numeric_limits<int>::max());
    }
    // Lifts "0" and an empty value to 1, so a caller always gets a span of at least 1. "+3" gives
    // 3, while "-3" and "2x" have already returned 1 above.
    return int(std::max<qint64>(span, 1));
}

// Calls must go from the start of the text to its end, with from at or past copied(); otherwise
// the length sliced below would be negative. For "a&lt;b", replace(1, 5, "<") appends "a" and "<"
// and sets copied_ to 5, and result() adds the "b".
void EditedText::replace(qsizetype from, qsizetype to, QStringView what) {
    // Room is set aside at the first change only, with a sixteenth to spare, so a text that is
    // never changed costs no buffer.
    if (!std::exchange(changed_, true))
        out_.reserve(text_.size() + text_.size() / 16);
    out_ += text_.sliced(copied_, from - copied_);
    out_ += what;
    copied_ = to;
}

// Moves the buffer out, so it is to be called once, when the edits are done. The text behind the
// last replacement is copied only here.
QString EditedText::result() && {
    if (!changed_)
        return text_.toString();
    out_ += text_.sliced(copied_);
    return std::move(out_);
}

} // namespace platform::html
