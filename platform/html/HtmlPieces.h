#pragma once
// Reads HTML piece by piece as a browser's tokenizer does: text, tags (names in lower case), and
// a script's or style's text whole. Comments, declarations and processing instructions are
// skipped; a quoted attribute value may hold ">". Every character is read once.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace platform::html {

struct TagAttribute {
    qsizetype start = 0; // where its name starts
    QStringView name;
    bool hasValue = false;
    QStringView value;        // without its quotes
    qsizetype valueStart = 0; // where the value is written, its opening quote included
    qsizetype end = 0;        // past the attribute, its closing quote included
};

struct Piece {
    enum class Kind { Text, Tag, Skipped, End };
    Kind kind = Kind::End;
    QStringView text; // Text
    QString name;     // Tag: lower-case name
    bool closing = false;
    bool selfClosing = false;
};

class Pieces {
public:
    explicit Pieces(QStringView html) : s_(html) {}

    Piece next();
    qsizetype position() const { return i_; }  // past the last piece read
    qsizetype start() const { return start_; } // of the last piece read (its "<" for a tag)
    QStringView read() const { return s_.sliced(start_, i_ - start_); } // the last piece, as written
    // Of the last start tag read, as a browser reads them, their places from its "<"; none after
    // any other piece.
    const std::vector<TagAttribute>& attributes() const { return attributes_; }

private:
    QStringView s_;
    qsizetype i_ = 0;
    qsizetype start_ = 0;
    QString rawEnd_;
    std::vector<TagAttribute> attributes_;
};

// The one reading of character references, as browsers read them: "&#" and digits or "&#x" and hex,
// as many as are written, ";" optional (0x80 to 0x9F as in windows-1252; no code point a text may
// hold: U+FFFD), or a name of HTML 4 (and "AMP", "GT", "LT", "QUOT", "apos", "percnt") and ";".
// CanonicalPage resolves every reference of a page with it: the stages after it see only "&amp;",
// "&lt;", "&gt;" and "&quot;" (CanonicalPage.h).
struct Reference {
    char32_t c = 0;
    qsizetype end = 0; // past the reference, its ";" included
};
std::optional<Reference> ReadReference(QStringView text, qsizetype at);
QString ResolveReferences(QStringView text);

inline bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A blank of HTML and CSS.
inline bool IsHtmlBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f';
}

// The value of a hex digit; -1 for another character.
inline int HexValue(char32_t c) {
    return c >= U'0' && c <= U'9'                     ? int(c - U'0')
           : (c | 0x20) >= U'a' && (c | 0x20) <= U'f' ? int((c | 0x20) - U'a' + 10)
                                                      : -1;
}

// A code point a reference or escape writes: U+FFFD for one no text may hold.
inline char32_t TextCodePoint(char32_t c) {
    return c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
}

// The one reading of a colspan or rowspan for every stage: a whole number, else 1.
int CellSpan(QStringView value);

// Past the run of characters of s from i on that pass test.
template <typename Test> qsizetype RunEnd(QStringView s, qsizetype i, Test test) {
    while (i < s.size() && test(s[i]))
        ++i;
    return i;
}

// A copy of a text with pieces replaced, from its start on; the text as it is while none is.
class EditedText {
public:
    explicit EditedText(QStringView text) : text_(text) {}

    // Copies the text up to from, puts what in its place up to to (at or past from).
    void replace(qsizetype from, qsizetype to, QStringView what);
    void insert(qsizetype at, QStringView what) { replace(at, at, what); }
    qsizetype copied() const { return copied_; } // the text before is in the copy
    QString result() &&;

private:
    QStringView text_;
    QString out_;
    qsizetype copied_ = 0;
    bool changed_ = false;
};

} // namespace platform::html
