#pragma once
// A check of HTML text before the viewer lays it out. The layout's cost grows with the depth of
// nested elements (for tables, twice over with every level), and markup nested thousands of
// levels deep exhausts the stack. No real document comes near the limits below; a document
// beyond them is shown as its text without the markup.
//
// Both routines read the text once, from start to end, whatever it holds.

#include <QString>
#include <QStringView>

namespace platform::html {

// Deepest nesting of elements, and of tables, that a document may have.
inline constexpr int kMaxElementDepth = 64;
inline constexpr int kMaxTableDepth = 10;

// Whether the elements of html nest deeper than the limits, counted as the viewer's parser
// nests them: unclosed paragraphs, list items, rows and cells end where the next one begins,
// a closing tag also closes what was left open inside its element, one without an open
// element is ignored, and empty elements such as <br> hold nothing.
bool MarkupTooDeep(QStringView html, int maxElementDepth = kMaxElementDepth,
                   int maxTableDepth = kMaxTableDepth);

// The text of html without its markup: no tags, comments, scripts or styles; character
// references resolved; blanks run together as the viewer would show them; a new line for each
// paragraph, line break, row, list item and heading, with no empty lines.
QString MarkupFreeText(QStringView html);

// What the viewer shows above such a text.
QString MarkupTooDeepNotice();

} // namespace platform::html
