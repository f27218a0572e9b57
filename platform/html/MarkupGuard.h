#pragma once
// The layout's cost grows with the depth of nested elements, and markup thousands of levels deep
// exhausts the stack. A document beyond the limits below, which no real one comes near, is shown as
// its text. Tables nested deep CanonicalPage already writes as their text (kMaxTableNesting,
// GeometryBounds.h).

#include <QString>
#include <QStringView>

namespace platform::html {

inline constexpr int kMaxElementDepth = 64;
// As the viewer nests elements (deeper for list items left open with text-level elements in
// them): its time grows with the square of this depth.
inline constexpr int kMaxViewerDepth = 2000;
// Levels the viewer may pass over the whole document looking for what closing tags close, from
// the innermost element out.
inline constexpr qsizetype kMaxViewerCloseLevels = qsizetype(1) << 25;

enum class MarkupLimit { None, ElementDepth, ViewerDepth, ClosingTags };

// The limit html (as CanonicalPage wrote it) exceeds first, nested as browsers nest it: a new
// paragraph ends the open one with the text-level elements left open in it; a new list item, term
// or definition the open one; rows and cells end where the next begins; a closing tag closes what
// was left open inside it, one without an open element is ignored. The viewer's nesting differs in
// that a list item ends the open one only when that is the innermost element.
MarkupLimit ExceededMarkupLimit(QStringView html, int maxElementDepth = kMaxElementDepth,
                                int maxViewerDepth = kMaxViewerDepth,
                                qsizetype maxViewerCloseLevels = kMaxViewerCloseLevels);

// html without tags, comments, scripts or styles; references resolved, blanks run together, a new
// line for each block (paragraph, row, list item, heading...), line break and element of the head
// (TagKinds.h), a blank before each cell's text, no empty lines.
QString MarkupFreeText(QStringView html);

// Shown above such a text.
QString MarkupTooDeepNotice(MarkupLimit limit);

} // namespace platform::html
