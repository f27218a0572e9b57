#pragma once
// Reads an HTML text piece by piece as a browser's tokenizer does: text between tags, tags with
// their lower-case names, and the text of a script or style passed over whole. Comments,
// declarations and processing instructions are skipped; a quoted attribute value may hold ">".
// Every character is read once.

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::html {

// One piece of the document: text between tags, a tag, or the text of a script or style.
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

    // The next piece; Kind::End at the end of the text.
    Piece next();
    // Where the text after the last piece read starts.
    qsizetype position() const { return i_; }
    // Where the last piece read starts (its "<" for a tag).
    qsizetype start() const { return start_; }

private:
    void skipTo(QChar c);

    QStringView s_;
    qsizetype i_ = 0;
    qsizetype start_ = 0;
    QString rawEnd_;
};

// One attribute of a start tag, by its places in the tag's text.
struct TagAttribute {
    qsizetype start = 0; // where its name starts
    QStringView name;
    bool hasValue = false;
    QStringView value;        // without its quotes
    qsizetype valueStart = 0; // where the value is written, its opening quote included
    qsizetype end = 0;        // past the attribute, its closing quote included
};

// Reads the attributes of a start tag one after the other, as a browser does: tag is the tag's
// text from its "<" to its ">", as Pieces reads it. A stray quote or "=" is passed over.
class TagAttributes {
public:
    explicit TagAttributes(QStringView tag);

    // The next attribute; false at the end of the tag, or within a value left open at the end of
    // the text.
    bool next(TagAttribute& attribute);

private:
    QStringView tag_;
    qsizetype i_ = 0;
};

// The one reading of character references, for every stage that resolves them: "&#" and decimal
// digits or "&#x" and hex digits, its ";" optional (a code point of none, or none a text may hold,
// reads as U+FFFD), or one of the names the viewer resolves most often followed by ";". Any other
// "&" is a character of the text.
struct Reference {
    char32_t c = 0;
    qsizetype end = 0; // past the reference, its ";" included
};
// The reference that starts at text[at] ("&"); nullopt when none starts there.
std::optional<Reference> ReadReference(QStringView text, qsizetype at);
// text with its character references resolved.
QString ResolveReferences(QStringView text);

// The columns or rows a cell's colspan or rowspan value spans, as the viewer reads it: its
// references resolved, a whole number, 1 for anything else or less. The one reading of a span for
// every stage that counts cells.
int CellSpan(QStringView value);

} // namespace platform::html
