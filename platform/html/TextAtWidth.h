#pragma once
// Pages of text read at the width they are shown at, with their fonts' own letters and lines, for
// the guard under the layout's wall (LayoutWall.h): far tighter than a bound at any width.

#include <vector>

class QTextDocument;

namespace platform::html {

// A top-level paragraph of text at a width: its lines are as tall as the fonts of its letters make
// them, and it takes no more lines than its line breaks and the last, plus its letters' advances
// over the width less its longest word (a line is full when the next word does not fit on it), or
// twice them over the whole width, rounded down, when its words are long (a line and the next
// together hold more than the width).
struct TextLines {
    bool known = false;
    bool unwrapped = false;          // lines end only at its line breaks
    double around = 0;               // margins
    double line = 0;                 // the tallest line
    double breaks = 0;               // lines ended by a line break, and the last
    double advance = 0;              // of all its letters
    double longestWord = 0;          // the advance of its longest run the line breaker keeps whole
    double narrower = 0;             // what its margins and indents take of the width, and a letter to spare
    double most(double width) const; // at width, in pixels
};

// TextLines of each item of document's top level, in order, not known for a frame or a paragraph
// that cannot be read so; none at all beside a frame that floats (it narrows the paragraphs) or
// when the document's text option adds room for separators.
std::vector<TextLines> ReadTopLevelLines(const QTextDocument& document);

} // namespace platform::html
