#include "platform/html/HtmlPieces.h"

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
    const qsizetype start = i;
    i = RunEnd(tag, i, [](QChar c) { return !c.isSpace() && c != u'=' && c != u'>' && c != u'/'; });
    attribute = {.start = start, .name = tag.sliced(start, i - start), .valueStart = i, .end = i};
    qsizetype k = RunEnd(tag, i, blank);
    if (k >= n || tag[k] != u'=')
        return true;
    k = RunEnd(tag, k + 1, blank);
    attribute.hasValue = true;
    attribute.valueStart = k;
    if (k < n && (tag[k] == u'"' || tag[k] == u'\'')) {
        const qsizetype close = tag.indexOf(tag[k], k + 1);
        if (close < 0) {
            i = n;
            open = true;
            return false;
        }
        attribute.value = tag.sliced(k + 1, close - k - 1);
        i = close + 1;
    } else {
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
    if (!rawEnd_.isEmpty()) {
        const qsizetype end = s_.indexOf(rawEnd_, i_, Qt::CaseInsensitive);
        i_ = end < 0 ? n : end;
        rawEnd_.clear();
        return {.kind = Piece::Kind::Skipped};
    }
    while (i_ < n) {
        start_ = i_;
        const bool lt = s_[i_] == u'<';
        const QChar c1 = i_ + 1 < n ? s_[i_ + 1] : QChar();
        if (lt && (c1 == u'!' || c1 == u'?' || (c1 == u'/' && !(i_ + 2 < n && IsAsciiLetter(s_[i_ + 2]))))) {
            // A comment ends at "-->"; a declaration, processing instruction or bogus closing tag at ">".
            const bool comment = s_.sliced(i_).startsWith(u"<!--");
            const qsizetype end = comment ? s_.indexOf(u"-->", i_ + 4) : s_.indexOf(u'>', i_);
            i_ = end < 0 ? n : end + (comment ? 3 : 1);
            continue;
        }
        const bool closing = c1 == u'/';
        const qsizetype nameStart = i_ + (closing ? 2 : 1);
        if (!lt || nameStart >= n || !IsAsciiLetter(s_[nameStart])) { // a "<" that starts no tag is text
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
        qsizetype end = j - start_;
        bool open = false;
        for (TagAttribute a; readAttribute(tag, end, a, open);)
            if (!closing)
                attributes_.push_back(a);
        // The last of the tag that is no blank, a value's closing quote say, is its "/".
        qsizetype last = start_ + end - 1;
        while (s_[last].isSpace())
            --last;
        p.selfClosing = !open && s_[last] == u'/';
        i_ = std::min(start_ + end + 1, n);
        if (!closing && !p.selfClosing && (p.name == u"script" || p.name == u"style"))
            rawEnd_ = QStringLiteral("</") + p.name;
        return p;
    }
    start_ = i_;
    return {};
}

std::optional<Reference> ReadReference(QStringView text, qsizetype at) {
    static constexpr struct {
        QStringView name;
        char16_t c;
    } named[] = {
        {u"nbsp", u'\u00A0'},  {u"lt", u'<'},         {u"gt", u'>'},          {u"amp", u'&'},
        {u"quot", u'"'},       {u"apos", u'\''},      {u"laquo", u'\u00AB'},  {u"raquo", u'\u00BB'},
        {u"mdash", u'\u2014'}, {u"ndash", u'\u2013'}, {u"hellip", u'\u2026'}, {u"copy", u'\u00A9'},
        {u"reg", u'\u00AE'},   {u"sect", u'\u00A7'},  {u"deg", u'\u00B0'},    {u"bull", u'\u2022'},
        {u"ldquo", u'\u201C'}, {u"rdquo", u'\u201D'}, {u"bdquo", u'\u201E'},  {u"lsquo", u'\u2018'},
        {u"rsquo", u'\u2019'}, {u"times", u'\u00D7'}, {u"shy", u'\u00AD'},    {u"trade", u'\u2122'},
    };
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
            code = std::min<char32_t>(0x110000, code * (hex ? 16 : 10) + char32_t(digit));
        }
        if (j == digitsFrom)
            return std::nullopt;
        return Reference{TextCodePoint(code), j < n && text[j] == u';' ? j + 1 : j};
    }
    for (const auto& e : named)
        if (text.sliced(j).startsWith(e.name) && j + e.name.size() < n && text[j + e.name.size()] == u';')
            return Reference{e.c, j + e.name.size() + 1};
    return std::nullopt;
}

QString ResolveReferences(QStringView text) {
    EditedText out(text);
    for (qsizetype amp = text.indexOf(u'&'); amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
        if (const std::optional<Reference> r = ReadReference(text, amp)) {
            out.replace(amp, r->end, QString::fromUcs4(&r->c, 1));
            amp = r->end - 1;
        }
    }
    return std::move(out).result();
}

int CellSpan(QStringView value) {
    const QString resolved = value.contains(u'&') ? ResolveReferences(value) : QString();
    QStringView v = (resolved.isNull() ? value : QStringView(resolved)).trimmed();
    v = v.sliced(v.startsWith(u'+') ? 1 : 0);
    // A number of more digits than an int holds counts as the most it holds; none as 1.
    qint64 span = 0;
    for (const QChar c : v) {
        if (c < u'0' || c > u'9')
            return 1;
        span = std::min<qint64>(span * 10 + (c.unicode() - u'0'), std::numeric_limits<int>::max());
    }
    return int(std::max<qint64>(span, 1));
}

void EditedText::replace(qsizetype from, qsizetype to, QStringView what) {
    if (!std::exchange(changed_, true))
        out_.reserve(text_.size() + text_.size() / 16);
    out_ += text_.sliced(copied_, from - copied_);
    out_ += what;
    copied_ = to;
}

QString EditedText::result() && {
    if (!changed_)
        return text_.toString();
    out_ += text_.sliced(copied_);
    return std::move(out_);
}

} // namespace platform::html
