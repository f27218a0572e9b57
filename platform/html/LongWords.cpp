#include "platform/html/LongWords.h"

#include "platform/html/HtmlPieces.h"
#include "platform/html/TagKinds.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::html {

namespace {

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

    // Reads the part of the text from start on, a character at a time: a pair of surrogates, and in
    // a page a character reference, is the one character it writes, and a break never goes within.
    void read(qsizetype start, QStringView part) {
        for (qsizetype i = 0; i < part.size();) {
            const QChar c = part[i];
            qsizetype end = i + 1;
            char32_t code = c.unicode();
            if (c.isHighSurrogate() && end < part.size() && part[end].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, part[end++]);
            } else if (references_ && c == u'&') {
                if (const std::optional<Reference> r = ReadReference(part, i)) {
                    code = r->c;
                    end = r->end;
                }
            }
            const Step step = next(code);
            if (step == Step::Drop)
                out_.replace(start + i, start + end, {});
            else if (step == Step::BreakBefore)
                out_.insert(start + i, QStringView(&kWordBreak, 1));
            i = end;
        }
    }

    QString result() && { return std::move(out_).result(); }

private:
    Step next(char32_t c) {
        const bool mark = QChar::isMark(c);
        // The page's own noncharacter would read as a break the viewer put.
        if ((mark && marks_ >= kMaxMarks) || c == kWordBreak)
            return Step::Drop;
        marks_ = mark ? marks_ + 1 : 0;
        if (c <= 0xFFFF && BreaksLine(QChar(char16_t(c)))) {
            run_ = 0;
            return Step::Keep;
        }
        // A mark after its letter puts the break off by a few characters.
        const bool place = run_ >= kMaxWordLength && (run_ >= kMaxWordLength + MaxPutOff || !mark);
        if (place)
            run_ = 0;
        ++run_;
        return place ? Step::BreakBefore : Step::Keep;
    }

    EditedText out_;
    bool references_;
    qsizetype run_ = 0;
    int marks_ = 0; // marks after the last other character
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
        // Text, or an element laid out in the line (TagKinds.h), would go on in the paragraph's.
        const bool inLine = text || (!p.closing && IsKeptTag(p.name) && !IsTag(p.name, kBlockTag | kHeadTag));
        if (closed >= 0 && inLine)
            out.insert(closed, u"<div></div>");
        closed = p.closing && p.name == u"p" ? pieces.position() : -1;
    }
    return std::move(out).result();
}

BreakMarks MarkAddedBreaks(QTextDocument& document) {
    std::vector<int> breaks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype at = text.indexOf(QChar(kWordBreak)); at >= 0;
             at = text.indexOf(QChar(kWordBreak), at + 1))
            breaks.push_back(block.position() + int(at));
    }
    if (breaks.empty())
        return {};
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
    return {qsizetype(breaks.size())};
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
