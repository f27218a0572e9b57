#include "platform/html/LongWords.h"

#include "platform/html/HtmlPieces.h"

#include <utility>

namespace platform::html {

namespace {

// A place where the layout may break the line: a blank (but not a no-break space) or a break.
bool breaksWords(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\u00A0' || u == u'\u2007' || u == u'\u202F' || u == u'\uFEFF')
        return false;
    return c.isSpace() || u == kWordBreak;
}

// Characters that may follow "&" in a character reference the viewer resolves.
bool inReference(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'#';
}

// The longest reference the viewer reads, from "&" to ";".
constexpr int MaxReferenceLength = 10;
// The most characters a break is put off by.
constexpr qsizetype MaxPutOff = 32;

// Counts the characters of runs without blanks and says where a break goes: before the character
// given when the run has grown to its limit and that place may hold one.
class Runs {
public:
    explicit Runs(bool references) : references_(references) {}

    bool breakBefore(QChar c) {
        if (breaksWords(c)) {
            run_ = 0;
            reference_ = -1;
            return false;
        }
        // A reference, or a mark after its letter, puts the break off by a few characters; the
        // second of a pair of surrogates always does.
        const bool inRef = reference_ >= 0 && (inReference(c) || c == u';');
        const bool place = run_ >= kMaxWordLength && !c.isLowSurrogate() &&
                           (run_ >= kMaxWordLength + MaxPutOff || (!inRef && !c.isMark()));
        if (place)
            run_ = 0;
        if (references_ && c == u'&')
            reference_ = 0;
        else if (reference_ >= 0 && inReference(c) && reference_ < MaxReferenceLength)
            ++reference_;
        else
            reference_ = -1;
        ++run_;
        return place;
    }

private:
    bool references_;
    qsizetype run_ = 0;
    int reference_ = -1; // characters after an "&" that may begin a reference; -1: none
};

// A copy of a text with breaks put into the parts of it that are read.
class Breaker {
public:
    Breaker(QStringView all, bool references) : all_(all), runs_(references) {}

    // Reads the part of the text from start on.
    void read(qsizetype start, QStringView part) {
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (!runs_.breakBefore(part[i]))
                continue;
            if (out_.isEmpty())
                out_.reserve(all_.size() + all_.size() / kMaxWordLength + 1);
            out_.append(all_.sliced(copied_, start + i - copied_));
            out_.append(QChar(kWordBreak));
            copied_ = start + i;
        }
    }

    QString result() && {
        if (copied_ == 0)
            return all_.toString();
        out_.append(all_.sliced(copied_));
        return std::move(out_);
    }

private:
    QStringView all_;
    Runs runs_;
    QString out_;
    qsizetype copied_ = 0;
};

} // namespace

QString BreakLongWords(QStringView text) {
    if (text.size() <= kMaxWordLength)
        return text.toString();
    Breaker breaker(text, false);
    breaker.read(0, text);
    return std::move(breaker).result();
}

QString BreakLongWordsInHtml(QStringView html) {
    if (html.size() <= kMaxWordLength)
        return html.toString();
    Breaker breaker(html, true);
    Pieces pieces(html);
    for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next())
        if (p.kind == Piece::Kind::Text)
            breaker.read(pieces.position() - p.text.size(), p.text);
    return std::move(breaker).result();
}

} // namespace platform::html
