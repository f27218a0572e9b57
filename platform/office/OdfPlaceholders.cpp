/*
 * Fills placeholders that begin with # in ODF XML by editing the raw text, so that markup outside
 * the edited pieces comes out as it went in. fillPart splits the XML into tokens, joins the text
 * of neighbouring tokens into runs, finds names there even when tags cut them apart, notes the
 * edits for each token and writes the tokens out again. Values pass through odfTextMarkup, which
 * turns breaks, tabs and repeated spaces into ODF elements. What has been replaced is remembered
 * from part to part, so the order of the fillPart calls affects firstOnly and onlyAfter.
 */
#include "platform/office/OdfPlaceholders.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace platform::office {

namespace {

const QString TextNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// One piece of the raw XML text: character data, a tag, or other markup (comment, processing
// instruction, CDATA section).
struct Token {
    enum Kind { Text, StartTag, EndTag, EmptyTag, Other };
    Kind kind = Text;
    // Offsets into the source. The tokens follow one another without a gap, so copying them in
    // order gives the source back.
    qsizetype begin = 0;
    qsizetype end = 0; // one past the last character
    QString name;      // qualified element name of a tag
};

// Runs before the XML is checked, so it has to cope with broken input: it fails on markup without
// an end and leaves wrong nesting to checkWellFormed.
bool tokenize(const QString& s, QList<Token>* tokens, QString* error) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    // The search begins behind the opener, so that a comment's opening dashes cannot serve as its
    // closing ones. i marks the token's beginning until the token is stored.
    auto findEnd = [&](const QString& closer, qsizetype from, Token::Kind kind) {
        const qsizetype k = s.indexOf(closer, from);
        if (k < 0)
            return false;
        tokens->append({kind, i, k + closer.size(), {}});
        i = k + closer.size();
        return true;
    };
    while (i < n) {
        if (s[i] != u'<') {
            qsizetype j = s.indexOf(u'<', i);
            if (j < 0)
                j = n;
            tokens->append({Token::Text, i, j, {}});
            i = j;
            continue;
        }
        const QStringView rest = QStringView(s).sliced(i);
        bool ok = true;
        // Comments and CDATA sections begin like a declaration, so they are tested before it. A
        // document type could declare entities, while decodeText knows just the five predefined
        // ones and numeric references.
        if (rest.startsWith(u"<!--"))
            ok = findEnd(QStringLiteral("-->"), i + 4, Token::Other);
        else if (rest.startsWith(u"<![CDATA["))
            ok = findEnd(QStringLiteral("]]>"), i + 9, Token::Other);
        else if (rest.startsWith(u"<?"))
            ok = findEnd(QStringLiteral("?>"), i + 2, Token::Other);
        else if (rest.startsWith(u"<!")) {
            *error = QStringLiteral("XML с объявлением типа документа не принимается");
            return false;
        } else {
            // A tag: ends at the first '>' outside a quoted attribute value.
            qsizetype j = i + 1;
            // Null outside quotes, otherwise the quote that has to come again to close the value;
            // a closing bracket or the other kind of quote within the value is passed over.
            QChar quote;
            for (; j < n; ++j) {
                const QChar c = s[j];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'>') {
                    break;
                }
            }
            if (j >= n) {
                ok = false;
            } else {
                Token t;
                t.begin = i;
                t.end = j + 1;
                qsizetype nameStart = i + 1;
                if (s[nameStart] == u'/') {
                    t.kind = Token::EndTag;
                    ++nameStart;
                } else {
                    t.kind = s[j - 1] == u'/' ? Token::EmptyTag : Token::StartTag;
                }
                qsizetype nameEnd = nameStart;
                while (nameEnd < j && !s[nameEnd].isSpace() && s[nameEnd] != u'/' && s[nameEnd] != u'>')
                    ++nameEnd;
                t.name = s.mid(nameStart, nameEnd - nameStart);
                tokens->append(t);
                i = j + 1;
            }
        }
        if (!ok) {
            *error = QStringLiteral("XML обрывается внутри разметки");
            return false;
        }
    }
    return true;
}

// Character data with its references resolved.
bool decodeText(QStringView raw, QString* out) {
    // A reference of several characters becomes one, so offsets into the result are not offsets
    // into the source; runs and edits count in decoded text throughout.
    out->clear();
    out->reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            out->append(raw[i]);
            continue;
        }
        const qsizetype semi = raw.indexOf(u';', i);
        if (semi < 0)
            return false;
        const QStringView ref = raw.sliced(i + 1, semi - i - 1);
        if (ref == u"amp")
            out->append(u'&');
        else if (ref == u"lt")
            out->append(u'<');
        else if (ref == u"gt")
            out->append(u'>');
        else if (ref == u"quot")
            out->append(u'"');
        else if (ref == u"apos")
            out->append(u'\'');
        else if (ref.startsWith(u'#')) {
            bool ok = false;
            // The form with x is hexadecimal and the other decimal, so #x41 and #65 both give A. A
            // reference without digits leaves ok false and fails.
            const uint code =
                ref.startsWith(u"#x") ? ref.sliced(2).toUInt(&ok, 16) : ref.sliced(1).toUInt(&ok, 10);
            if (!ok || code == 0 || code > 0x10FFFF)
                return false;
            const char32_t cp = code;
            out->append(QString::fromUcs4(&cp, 1));
        } else {
            return false;
        }
        i = semi;
    }
    return true;
}

// A carriage return is written as a reference, since an XML reader would turn a plain one into a
// line feed. Quotes stay as they are, because the result is used as character data and not in
// attributes.
QString escapeText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString qualified(const QString& prefix, const char* local) {
    return prefix.isEmpty() ? QString::fromLatin1(local) : prefix + u':' + QString::fromLatin1(local);
}

// The prefix bound to the ODF text namespace on the root element; false when none is bound.
bool findTextPrefix(QStringView rootTag, QString* prefix) {
    // Group 1 is the prefix, empty for the default namespace. Group 2 is the opening quote, which
    // has to come again at the end, and group 3 the namespace between them.
    static const QRegularExpression decl(QStringLiteral(R"(xmlns(?::([^\s=]+))?\s*=\s*(["'])(.*?)\2)"));
    auto it = decl.globalMatch(rootTag);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(3) == TextNamespace) {
            *prefix = m.captured(1);
            return true;
        }
    }
    return false;
}

bool checkWellFormed(const QByteArray& xml, QString* error) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        *error = QStringLiteral("XML повреждён (строка %1): %2")
                     .arg(reader.lineNumber())
                     .arg(reader.errorString());
        return false;
    }
    return true;
}

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// ODF readers collapse a row of blanks into one, so a value cannot be pasted in as it is. The
// letter a, three spaces and b become a, one plain space, an s element with the count 2, and b.
QString odfTextMarkup(const QString& value, const QString& textPrefix) {
    const QString open = u'<' + (textPrefix.isEmpty() ? QString() : textPrefix + u':');
    auto spaces = [&](qsizetype count) {
        if (count == 1)
            return open + QLatin1String("s/>");
        if (textPrefix.isEmpty()) // an unprefixed attribute would be outside the namespace
            return QString(open + QLatin1String("s/>")).repeated(count);
        return open + QLatin1String("s ") + textPrefix + QLatin1String(":c=\"") + QString::number(count) +
               QLatin1String("\"/>");
    };

    QString out;
    out.reserve(value.size() + 16);
    const QList<uint> chars = value.toUcs4(); // lone surrogates come out as U+FFFD
    const qsizetype n = chars.size();
    bool atBoundary = true; // start of the value, or right after a break or tab
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = chars[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && chars[i + 1] == u'\n')
                ++i;
            out += open + QLatin1String("line-break/>");
            atBoundary = true;
        } else if (c == u'\t') {
            out += open + QLatin1String("tab/>");
            atBoundary = true;
        } else if (c == u' ') {
            qsizetype j = i;
            while (j < n && chars[j] == u' ')
                ++j;
            const qsizetype count = j - i;
            // Spaces at an edge of the value are written wholly as elements, since a plain one
            // could meet a blank of the template or the paragraph's edge and be lost. Two leading
            // spaces give one s element with the count 2, or two elements when there is no prefix.
            if (atBoundary || j == n) {
                out += spaces(count);
            } else {
                out += u' ';
                if (count > 1)
                    out += spaces(count - 1);
            }
            i = j - 1;
            atBoundary = false;
        } else if (isXmlChar(c)) {
            switch (c) {
            case u'&':
                out += QLatin1String("&amp;");
                break;
            case u'<':
                out += QLatin1String("&lt;");
                break;
            case u'>':
                out += QLatin1String("&gt;");
                break;
            default:
                out += QString::fromUcs4(&c, 1);
            }
            atBoundary = false;
        }
        // Other control characters cannot be written in XML 1.0 and are left out.
    }
    return out;
}

// Stops at the first bad name and keeps its message, and fillPart then refuses to work. A name
// needs the # because the search for candidates looks for that character, and something after it
// because a lone # would match at each one.
PlaceholderFiller::PlaceholderFiller(QList<Placeholder> placeholders)
    : m_placeholders(std::move(placeholders)) {
    QSet<QString> names;
    for (const Placeholder& p : m_placeholders) {
        if (p.name.size() < 2 || !p.name.startsWith(u'#')) {
            m_error = QStringLiteral("Неверное имя метки шаблона: \"%1\"").arg(p.name);
            return;
        }
        if (names.contains(p.name)) {
            m_error = QStringLiteral("Метка шаблона задана дважды: \"%1\"").arg(p.name);
            return;
        }
        names.insert(p.name);
        m_givenOrder.append(p.name);
    }
    // Longest first, so that with #name and #name2 the text #name2 is taken whole and not as #name
    // with a 2 left over. m_givenOrder keeps the caller's order for unfilled.
    std::stable_sort(
        m_placeholders.begin(), m_placeholders.end(),
        [](const Placeholder& a, const Placeholder& b) { return a.name.size() > b.name.size(); });
}

// Relies on the sorting by length: the first name that fits is the longest. The index is one into
// the sorted list; -1 means that no known name begins here.
int PlaceholderFiller::matchAt(const QString& text, qsizetype pos) const {
    const QStringView rest = QStringView(text).sliced(pos);
    for (int k = 0; k < m_placeholders.size(); ++k) {
        if (rest.startsWith(m_placeholders[k].name))
            return k;
    }
    return -1;
}

// Covers the parts filled so far, so it tells the final state only after the last one. A name that
// was found but held back by its conditions is listed too.
QStringList PlaceholderFiller::unfilled() const {
    QStringList out;
    for (const QString& name : m_givenOrder) {
        if (!m_replaced.contains(name))
            out.append(name);
    }
    return out;
}

// *out is set only on success. A part without the text namespace, or with nothing to replace,
// comes back byte for byte.
bool PlaceholderFiller::fillPart(const QByteArray& xml, QByteArray* out, QString* error) {
    if (!isValid()) {
        *error = m_error;
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding takes place in this assignment, so hasError has a meaning only after it.
    const QString source = decoder(xml);
    if (decoder.hasError()) {
        *error = QStringLiteral("XML не в кодировке UTF-8");
        return false;
    }
    QList<Token> tokens;
    if (!tokenize(source, &tokens, error))
        return false;
    if (!checkWellFormed(xml, error))
        return false;

    // The root element tells the prefix of the text namespace; without one there is no text.
    QString prefix;
    bool hasText = false;
    for (const Token& t : tokens) {
        if (t.kind == Token::Other) {
            static const QRegularExpression enc(
                QStringLiteral(R"(^<\?xml\s[^>]*encoding\s*=\s*["']([^"']*)["'])"));
            // The XML declaration is copied into the result, which is written as UTF-8, so a part
            // that names another encoding is refused. One that names none passes.
            const auto m = enc.match(QStringView(source).sliced(t.begin, t.end - t.begin));
            if (m.hasMatch() && m.captured(1).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
                *error = QStringLiteral("XML не в кодировке UTF-8");
                return false;
            }
        }
        if (t.kind == Token::StartTag || t.kind == Token::EmptyTag) {
            hasText = findTextPrefix(QStringView(source).sliced(t.begin, t.end - t.begin), &prefix);
            break;
        }
    }
    if (!hasText) {
        *out = xml;
        return true;
    }

    // Elements whose own character data is running text, elements that may cut a word without
    // ending it, and empty position marks inside a paragraph.
    const QSet<QString> containers{qualified(prefix, "p"), qualified(prefix, "h"), qualified(prefix, "span"),
                                   qualified(prefix, "a")};
    const QSet<QString> inline_{qualified(prefix, "span"), qualified(prefix, "a")};
    // Elements such as tab, s and line-break are not in this set, so they end a run and a name
    // cannot reach across them.
    const QSet<QString> marks{qualified(prefix, "bookmark"),
                              qualified(prefix, "bookmark-start"),
                              qualified(prefix, "bookmark-end"),
                              qualified(prefix, "soft-page-break"),
                              qualified(prefix, "reference-mark-start"),
                              qualified(prefix, "reference-mark-end"),
                              qualified(prefix, "span"),
                              qualified(prefix, "a")};

    // Offsets into the decoded text of one token; an empty markup just deletes the piece.
    struct Edit {
        qsizetype from;
        qsizetype to;
        QString markup;
    };
    QHash<int, QString> decoded;
    QHash<int, QList<Edit>> edits;

    QList<int> run;            // text tokens of the current run
    QList<qsizetype> runStart; // offset of each in the run's text
    QString runText;

    auto flush = [&]() {
        if (runText.contains(u'#')) {
            // Where a run position lies: the token and the offset inside its text.
            auto locate = [&](qsizetype pos) {
                // Finds the first token that begins after pos; the one before it holds pos. With
                // starts 0 and 3, position 4 gives token 1 and offset 1.
                const auto it = std::upper_bound(runStart.begin(), runStart.end(), pos);
                const qsizetype k = (it - runStart.begin()) - 1;
                return std::pair<qsizetype, qsizetype>(k, pos - runStart[k]);
            };
            qsizetype i = 0;
            while ((i = runText.indexOf(u'#', i)) >= 0) {
                const int m = matchAt(runText, i);
                if (m < 0) {
                    ++i;
                    continue;
                }
                const Placeholder& p = m_placeholders[m];
                // m_replaced already holds what was replaced earlier in this run and in earlier
                // parts. A name held back stays in the text as it is.
                const bool allowed = !(p.firstOnly && m_replaced.contains(p.name)) &&
                                     (p.onlyAfter.isEmpty() || m_replaced.contains(p.onlyAfter));
                if (allowed) {
                    const auto [firstTok, firstOff] = locate(i);
                    const auto [lastTok, lastOff] = locate(i + p.name.size() - 1);
                    const QString markup = odfTextMarkup(p.value, prefix);
                    // A name cut by tags is taken out piece by piece. For #name split into #na and
                    // me, the first token gets an edit from 0 to 3 with the value's markup, the
                    // second one from 0 to 2 with nothing. The tags between them stay, and the
                    // value takes the formatting of the name's first character.
                    for (qsizetype k = firstTok; k <= lastTok; ++k) {
                        const int tok = run[k];
                        const qsizetype from = k == firstTok ? firstOff : 0;
                        const qsizetype to = k == lastTok ? lastOff + 1 : decoded[tok].size();
                        edits[tok].append({from, to, k == firstTok ? markup : QString()});
                    }
                    m_replaced.insert(p.name);
                    ++m_count;
                }
                // Going past the whole name keeps a token's edits in rising order and free of
                // overlap, which the writing below relies on. Only the template's text is
                // searched, so a # inside a value is not replaced in turn.
                i += p.name.size();
            }
        }
        run.clear();
        runStart.clear();
        runText.clear();
    };

    // The open elements, innermost last. checkWellFormed has already made sure that the tags
    // match, so an end tag just removes the last name.
    QList<QString> stack;
    for (int ti = 0; ti < tokens.size(); ++ti) {
        const Token& t = tokens[ti];
        switch (t.kind) {
        case Token::Text:
            // Text directly inside another element, such as the blanks between paragraphs, is not
            // searched and ends the run.
            if (!stack.isEmpty() && containers.contains(stack.last())) {
                QString text;
                if (!decodeText(QStringView(source).sliced(t.begin, t.end - t.begin), &text)) {
                    *error = QStringLiteral("XML содержит неизвестную ссылку на символ");
                    return false;
                }
                run.append(ti);
                runStart.append(runText.size());
                runText += text;
                decoded.insert(ti, text);
            } else {
                flush();
            }
            break;
        case Token::StartTag:
            // Text on the two sides of a nested element other than a span or link is not joined,
            // so a name cannot reach across it.
            if (!inline_.contains(t.name))
                flush();
            stack.append(t.name);
            break;
        case Token::EndTag:
            if (!inline_.contains(t.name))
                flush();
            if (!stack.isEmpty())
                stack.removeLast();
            break;
        case Token::EmptyTag:
            if (!marks.contains(t.name))
                flush();
            break;
        case Token::Other:
            flush();
            break;
        }
    }
    flush();

    if (edits.isEmpty()) {
        *out = xml;
        return true;
    }
    QString result;
    result.reserve(source.size() + source.size() / 8);
    for (int ti = 0; ti < tokens.size(); ++ti) {
        const Token& t = tokens[ti];
        const auto it = edits.constFind(ti);
        if (it == edits.constEnd()) {
            result += QStringView(source).sliced(t.begin, t.end - t.begin);
            continue;
        }
        // An edited token is rebuilt from decoded text, so its references are written anew: a
        // quote given as a reference comes out as a plain quote, with the same meaning.
        const QString& text = decoded[ti];
        qsizetype pos = 0;
        for (const Edit& e : *it) {
            result += escapeText(QStringView(text).sliced(pos, e.from - pos));
            result += e.markup;
            pos = e.to;
        }
        result += escapeText(QStringView(text).sliced(pos));
    }
    QByteArray bytes = result.toUtf8();
    // Checked before *out is set, so markup that came out broken is reported and not handed on.
    if (!checkWellFormed(bytes, error))
        return false;
    *out = std::move(bytes);
    return true;
}

} // namespace platform::office
