#include "platform/html/LongWords.h"

#include "platform/html/HtmlPieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::html {

namespace {

// The inline elements CanonicalPage writes: after a paragraph, a new line is needed before them.
constexpr QStringView kInlineElements[] = {
    u"a",    u"b", u"big",  u"br",    u"cite", u"code",   u"dfn", u"em",  u"font", u"i", u"img", u"kbd",
    u"nobr", u"s", u"samp", u"small", u"span", u"strong", u"sub", u"sup", u"tt",   u"u", u"var"};

// Set on a document in which MarkAddedBreaks found a break.
const char* const kHasAddedBreaks = "kordoHasAddedBreaks";

// Characters that may follow "&" in a character reference the viewer resolves.
bool inReference(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'#';
}

// The longest reference the viewer reads, from "&" to ";".
constexpr int MaxReferenceLength = 10;
// The most characters a break is put off by.
constexpr qsizetype MaxPutOff = 32;

// What becomes of a character of the text.
enum class Step { Keep, BreakBefore, Drop };

// A copy of a text with breaks put into the parts of it read, and marks past the limit left out.
// It counts the characters of runs without blanks: a break goes before the character given once
// the run reached its limit, where a break may stand.
class Breaker {
public:
    Breaker(QStringView all, bool references) : out_(all), references_(references) {}

    // A tag that begins a line (a paragraph, a cell, a line break) ends the run.
    void endRun() { run_ = 0; }
    void insertBefore(qsizetype position, QStringView what) { out_.insert(position, what); }

    // Reads the part of the text from start on.
    void read(qsizetype start, QStringView part) {
        qsizetype reference = -1; // where the "&" of a reference being read stands in part
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part[i];
            const bool pair = c.isHighSurrogate() && i + 1 < part.size() && part[i + 1].isLowSurrogate();
            const bool mark = pair ? QChar::isMark(QChar::surrogateToUcs4(c, part[i + 1])) : c.isMark();
            const qsizetype at = start + i;
            const Step step = next(c, mark);
            i += pair ? 1 : 0;
            if (step == Step::Drop) {
                out_.replace(at, start + i + 1, {});
                reference = -1;
                continue;
            }
            if (step == Step::BreakBefore)
                out_.insert(at, QStringView(&kWordBreak, 1));
            if (references_ && c == u'&') {
                reference = i;
            } else if (c == u';' && reference >= 0) {
                const std::optional<Reference> read = ReadReference(part, reference);
                if (read && read->end == i + 1 && QChar::isMark(read->c) && referencedMark() == Step::Drop &&
                    out_.copied() <= start + reference)
                    out_.replace(start + reference, start + i + 1, {});
                reference = -1;
            } else if (!inReference(c)) {
                reference = -1;
            }
        }
    }

    QString result() && { return std::move(out_).result(); }

private:
    // c is a mark, or the first of a pair of surrogates that makes one, when mark is set.
    Step next(QChar c, bool mark) {
        // The page's own noncharacter would read as a break the viewer put.
        if ((mark && marks_ >= kMaxMarks) || c.unicode() == kWordBreak)
            return Step::Drop;
        marks_ = mark ? marks_ + 1 : 0;
        if (BreaksLine(c)) {
            run_ = 0;
            runReference_ = -1;
            return Step::Keep;
        }
        // A reference, or a mark after its letter, puts the break off by a few characters; the
        // second of a pair of surrogates always does.
        const bool inRef = runReference_ >= 0 && (inReference(c) || c == u';');
        const bool place = run_ >= kMaxWordLength && !c.isLowSurrogate() &&
                           (run_ >= kMaxWordLength + MaxPutOff || (!inRef && !mark));
        if (place)
            run_ = 0;
        if (references_ && c == u'&') {
            runReference_ = 0;
            marksBeforeReference_ = marksBefore_;
        } else if (runReference_ >= 0 && inReference(c) && runReference_ < MaxReferenceLength) {
            ++runReference_;
        } else {
            runReference_ = -1;
        }
        marksBefore_ = marks_;
        ++run_;
        return place ? Step::BreakBefore : Step::Keep;
    }

    // The reference ended by the ";" just read names a mark: it counts, and is dropped, as one.
    Step referencedMark() {
        const bool drop = marksBeforeReference_ >= kMaxMarks;
        marks_ = marksBefore_ = drop ? marksBeforeReference_ : marksBeforeReference_ + 1;
        return drop ? Step::Drop : Step::Keep;
    }

    EditedText out_;
    bool references_;
    qsizetype run_ = 0;
    int runReference_ = -1;        // characters after an "&" that may begin a reference; -1: none
    int marks_ = 0;                // marks after the last other character, up to the one read last
    int marksBefore_ = 0;          // marks_ before the character read last
    int marksBeforeReference_ = 0; // marks before the "&" of the reference being read
};

} // namespace

QString BreakLongWords(QStringView text) {
    Breaker breaker(text, false);
    breaker.read(0, text);
    return std::move(breaker).result();
}

QString BreakLongWordsInHtml(QStringView html) {
    Breaker breaker(html, true);
    Pieces pieces(html);
    int images = 0; // in the paragraph being read
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        if (p.kind == Piece::Kind::Text) {
            breaker.read(pieces.position() - p.text.size(), p.text);
        } else if (p.name == u"img" && !p.closing && ++images > kMaxParagraphImages) {
            // An empty division ends the paragraph; what follows goes on in one of its own.
            breaker.insertBefore(pieces.start(), u"<div></div>");
            images = 1;
        } else if (BeginsLine(p.name)) {
            breaker.endRun();
            if (p.name != u"br")
                images = 0;
        }
    }
    return std::move(breaker).result();
}

QString BreakLinesAfterParagraphs(QStringView html) {
    EditedText out(html);
    Pieces pieces(html);
    qsizetype closed = -1; // past a </p> that only blanks have followed
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
        const bool text = p.kind == Piece::Kind::Text;
        if (text &&
            std::all_of(p.text.begin(), p.text.end(), [](QChar c) { return IsHtmlBlank(c.unicode()); }))
            continue;
        if (closed >= 0 && (text || (!p.closing && IsOneOf(p.name, kInlineElements))))
            out.insert(closed, u"<div></div>");
        closed = p.closing && p.name == u"p" ? pieces.position() : -1;
    }
    return std::move(out).result();
}

void MarkAddedBreaks(QTextDocument& document) {
    std::vector<int> breaks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype at = text.indexOf(QChar(kWordBreak)); at >= 0;
             at = text.indexOf(QChar(kWordBreak), at + 1))
            breaks.push_back(block.position() + int(at));
    }
    if (breaks.empty())
        return;
    // One edit: a cursor moved outside an edit reads the whole paragraph it stands in.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const QString shown = QString(QChar(kShownWordBreak));
    for (const int at : breaks) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        format.setProperty(kAddedBreakProperty, true);
        cursor.insertText(shown, format);
    }
    cursor.endEditBlock();
    document.setProperty(kHasAddedBreaks, true);
}

bool HasAddedBreaks(const QTextDocument& document) {
    return document.property(kHasAddedBreaks).toBool();
}

bool IsAddedBreak(const QTextDocument& document, int position) {
    if (document.characterAt(position) != QChar(kShownWordBreak))
        return false;
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(position))
            return it.fragment().charFormat().hasProperty(kAddedBreakProperty);
    return false;
}

} // namespace platform::html
