#pragma once
// Reads HTML piece by piece as a browser's tokenizer does: text, tags (names in lower case), and
// a script's or style's text whole. Comments, declarations and processing instructions are
// skipped; a quoted attribute value may hold ">". Every character is read once.

#include <QString>
#include <QStringView>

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

// The one reading of character references for every stage: "&#" and digits or "&#x" and hex, ";"
// optional (no code point a text may hold: U+FFFD), or a common name and ";".
struct Reference {
    char32_t c = 0;
    qsizetype end = 0; // past the reference, its ";" included
};
std::optional<Reference> ReadReference(QStringView text, qsizetype at);
QString ResolveReferences(QStringView text);

inline bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The one reading of a colspan or rowspan for every stage: a whole number, else 1.
int CellSpan(QStringView value);

} // namespace platform::html
