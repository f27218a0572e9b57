#pragma once
// The viewer's layout of a word it may not break, one longer than a line, takes time that grows
// faster than its length: a quarter of a million letters without a blank take seconds, millions
// minutes. In a column a letter wide, each line goes over the rest of its word again: a word of
// 4,000 letters takes a tenth of a second there, one of 1,000 a hundredth. No real text holds
// words of a thousand characters; such a run gets a zero-width space, where the layout may break
// the line, after every kMaxWordLength of its characters. Nothing shows where it stands.

#include <QString>
#include <QStringView>
#include <QTextFormat>

class QTextDocument;

namespace platform::html {

// The longest run of characters without a place to break the line that the viewer lays out as
// it is.
inline constexpr qsizetype kMaxWordLength = 1000;

// The most combining marks kept after one character. A letter under thousands of accents takes
// the layout seconds to stack them; no script needs more than a few. The marks past these are
// left out.
inline constexpr int kMaxMarks = 32;

// The character put into a longer run by the functions below: a noncharacter, which no page's text
// holds (a page's own is left out), so that the built document can tell the breaks the viewer put
// from the page's own zero-width spaces (see MarkAddedBreaks).
inline constexpr char16_t kWordBreak = u'\uFDEF';

// What a kWordBreak becomes in a built document: a zero-width space whose character format has
// kAddedBreakProperty. Copies, drags and searches of the document leave it out.
inline constexpr char16_t kShownWordBreak = u'\u200B';
inline constexpr int kAddedBreakProperty = QTextFormat::UserProperty + 47;

// Whether a line may break at c: a blank but a no-break one, or a zero-width space. The one rule
// of the viewer's stages for where a word ends.
bool BreaksLine(QChar c);
// Whether an element of this name (in lower case) begins a line of its own: a paragraph, a list
// item, a table's row or cell, a line break. A word never goes on across its tag.
bool BeginsLine(QStringView name);

// text with a kWordBreak after every kMaxWordLength characters of a run without blanks, and
// without the marks past kMaxMarks after a character. A pair of surrogates, or a letter and the
// marks after it, stay together.
QString BreakLongWords(QStringView text);

// The most images a paragraph of the viewer's holds. Qt's reading of a page goes over the whole
// paragraph for each image it puts in: 8,000 images in one take it 14 s, 100,000 for ever.
inline constexpr int kMaxParagraphImages = 256;

// The same for the text of an HTML document: only the text between tags is counted, across the
// tags within it, and a break never stands inside a character reference ("&nbsp;"), a tag, a
// comment, a script or a style. A numeric reference to a mark ("&#769;") counts as the mark, and
// is left out past kMaxMarks as the mark would be. A paragraph of more than kMaxParagraphImages
// images goes on in a new paragraph before each further kMaxParagraphImages of them.
QString BreakLongWordsInHtml(QStringView html);

// Turns every kWordBreak of a built document into a kShownWordBreak marked as added.
void MarkAddedBreaks(QTextDocument& document);
// Whether MarkAddedBreaks found a break in document.
bool HasAddedBreaks(const QTextDocument& document);
// Whether the character at position of document is a break the viewer added.
bool IsAddedBreak(const QTextDocument& document, int position);

} // namespace platform::html
