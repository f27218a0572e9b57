#pragma once
// Placeholder replacement in the XML parts of an ODF text document (content.xml, styles.xml).
//
// A placeholder is "#" and a name, written anywhere in the running text of a paragraph or
// heading. The word processor often splits such a word across several text spans (automatic
// formatting, spell-check and editing marks), so the search looks at the text of a paragraph
// as one string across span boundaries, bookmarks and soft page breaks; other markup (notes,
// frames, fields, tabs, line breaks) ends the searched run.
//
// All placeholders are replaced in one pass in document order: the inserted values are never
// searched again, so a value that itself contains "#Name" stays as typed. When two names
// start at the same place, the longer wins ("#G33" before "#G3"). Matching is case-sensitive.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace platform::office {

struct Placeholder {
    QString name;           // the text searched for, "#" included
    QString value;          // plain text; CR LF, CR or LF become line breaks, tabs become tabs
    bool firstOnly = false; // replace only the first occurrence in document order
    // When set: the name of another placeholder; occurrences before that placeholder's first
    // replacement are left as they are (a search that starts where that text was typed).
    QString onlyAfter;
};

// The markup that stands for a plain-text value inside a paragraph: XML-escaped, line breaks
// and tabs as ODF elements, and spaces that the ODF white-space rules would collapse (leading,
// trailing, repeated, after a break) as <text:s/>. Characters that XML 1.0 cannot carry
// (control characters other than tab and line ends) are dropped. textPrefix is the prefix of
// the ODF text namespace in the part ("text" in every file the word processor writes).
QString odfTextMarkup(const QString& value, const QString& textPrefix = QStringLiteral("text"));

// Fills placeholders in the XML parts of one document; parts are passed in document order
// (content.xml first, then styles.xml), so "first occurrence" and onlyAfter span the parts.
class PlaceholderFiller {
public:
    // Names must begin with "#", have at least one character after it and be unique;
    // otherwise isValid() is false and errorString() says why.
    explicit PlaceholderFiller(QList<Placeholder> placeholders);

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // Replaces placeholders in one part. False (with *error) when the part is not well-formed
    // XML or holds a document type declaration; *out is then left alone.
    bool fillPart(const QByteArray& xml, QByteArray* out, QString* error);

    // Placeholders not replaced anywhere so far, in the order they were given.
    QStringList unfilled() const;
    // Number of replacements made so far.
    int replacementCount() const { return m_count; }

private:
    struct Run;
    int matchAt(const QString& text, qsizetype pos) const;
    QList<Placeholder> m_placeholders; // longest name first
    QStringList m_givenOrder;
    QSet<QString> m_replaced;
    QString m_error;
    int m_count = 0;
};

} // namespace platform::office
