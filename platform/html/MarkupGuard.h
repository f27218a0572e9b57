#pragma once
// A check of HTML text before the viewer lays it out. The layout's cost grows with the depth of
// nested elements (for tables, twice over with every level), and markup nested thousands of
// levels deep exhausts the stack. No real document comes near the limits below; a document
// beyond them is shown as its text without the markup.
//
// Both routines read the text once, from start to end, whatever it holds, in time proportional
// to its length.

#include <QString>
#include <QStringView>

namespace platform::html {

// Deepest nesting of elements, and of tables, that a document may have.
inline constexpr int kMaxElementDepth = 64;
inline constexpr int kMaxTableDepth = 10;
// Deepest nesting of elements as the viewer itself nests them, which for list items left open
// with text-level elements in them is deeper than the document's own nesting: the viewer's
// time grows with the square of this depth.
inline constexpr int kMaxViewerDepth = 2000;
// Levels the viewer may pass, over the whole document, looking for the elements that closing
// tags close. It looks from the innermost open element outwards, so a closing tag of no open
// element costs it the whole depth: two million of them under list items nested 2,000 levels
// deep would keep it busy for half a minute. This many take it well under a second.
inline constexpr qsizetype kMaxViewerCloseLevels = qsizetype(1) << 25;

// The limit of those above that a document exceeds first, read from its start.
enum class MarkupLimit {
    None,
    ElementDepth, // maxElementDepth
    TableDepth,   // maxTableDepth
    ViewerDepth,  // maxViewerDepth
    ClosingTags,  // maxViewerCloseLevels
};

// Which limit the elements of html exceed, read as CanonicalPage wrote it: the elements it leaves
// out (word processors' own, sections and the like) never reach the viewer and count for nothing.
// The document's nesting is counted as browsers count it: a new paragraph ends the open paragraph with the
// text-level elements (<font>, <span>, <b> and the like) left open in it; a new list item, term or definition
// ends the open one with what it holds, inside the same list; rows and cells end where the next one begins; a
// closing tag also closes what was left open inside its element, one without an open element is ignored, and
// empty elements such as <br> hold nothing. The viewer's own nesting differs only in that a list
// item ends the open one only when that is the innermost element. A document whose closing tags
// would take the viewer more than maxViewerCloseLevels levels to match exceeds ClosingTags.
MarkupLimit ExceededMarkupLimit(QStringView html, int maxElementDepth = kMaxElementDepth,
                                int maxTableDepth = kMaxTableDepth, int maxViewerDepth = kMaxViewerDepth,
                                qsizetype maxViewerCloseLevels = kMaxViewerCloseLevels);

// Whether html exceeds any of the limits.
inline bool MarkupTooDeep(QStringView html, int maxElementDepth = kMaxElementDepth,
                          int maxTableDepth = kMaxTableDepth, int maxViewerDepth = kMaxViewerDepth,
                          qsizetype maxViewerCloseLevels = kMaxViewerCloseLevels) {
    return ExceededMarkupLimit(html, maxElementDepth, maxTableDepth, maxViewerDepth, maxViewerCloseLevels) !=
           MarkupLimit::None;
}

// The text of html without its markup: no tags, comments, scripts or styles; character
// references resolved (see ReadReference in HtmlPieces.h); blanks run together as the viewer would show them;
// a new line for each paragraph, line break, row, list item and heading, with no empty lines.
QString MarkupFreeText(QStringView html);

// What the viewer shows above such a text: the limit the document exceeded.
QString MarkupTooDeepNotice(MarkupLimit limit);

} // namespace platform::html
