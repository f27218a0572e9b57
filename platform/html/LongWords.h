#pragma once
// Qt lays out a word longer than a line in time that grows faster than its length (in a column a
// letter wide each line goes over the rest of the word again: 4,000 letters take a tenth of a
// second). No real text holds words of a thousand characters: such a run gets an invisible place
// to break after every kMaxWordLength of its characters.

#include "platform/html/LineBreaks.h"

#include <QString>
#include <QStringView>
#include <QTextFormat>

class QTextDocument;

namespace platform::html {

// The most combining marks kept after one character: thousands take the layout seconds to stack,
// no script needs more than a few.
inline constexpr int kMaxMarks = 32;

// The break put into a longer run: a noncharacter (a page's own is left out), so that the built
// document tells the breaks the viewer put from the page's own zero-width spaces.
inline constexpr char16_t kWordBreak = u'\uFDEF';

// What a kWordBreak becomes in a built document: a kShownWordBreak whose character format has
// kAddedBreakProperty. Copies, drags and searches of the document leave it out.
inline constexpr int kAddedBreakProperty = QTextFormat::UserProperty + 47;

// text with a kWordBreak after every kMaxWordLength characters of a run without blanks, and
// without the marks past kMaxMarks; a letter and its marks, or a pair of surrogates, stay together.
QString BreakLongWords(QStringView text);

// The most images a paragraph holds: Qt's reading of a page goes over the paragraph for each image.
inline constexpr int kMaxParagraphImages = 256;

// The same for the text between the tags of a page, counted across the tags, never within a
// reference, tag, comment, script or style: a reference (CanonicalPage leaves "&amp;", "&lt;",
// "&gt;" and "&quot;") counts as the character it writes. A paragraph goes on in a new one before
// each further kMaxParagraphImages images.
QString BreakLongWordsInHtml(QStringView html);

// Turns every kWordBreak of a built document into a kShownWordBreak marked as added.
struct BreakMarks {
    qsizetype added = 0; // the breaks marked
};
BreakMarks MarkAddedBreaks(QTextDocument& document);
// Whether the character at position is a break MarkAddedBreaks marked.
bool IsAddedBreak(const QTextDocument& document, int position);

// Browsers end the line at a closed paragraph: text and inline elements that follow a </p> start a
// new line, and so do those after a </p> that closes nothing (read as an empty paragraph). Qt keeps
// them on the paragraph's last line when a line break or blank stands between, and always after a
// </p> that closes nothing. This is html (as CanonicalPage wrote it) with an empty <div></div> after
// every </p> followed (past blanks and comments) by text or an inline element, the rest unchanged.
QString BreakLinesAfterParagraphs(QStringView html);

} // namespace platform::html
