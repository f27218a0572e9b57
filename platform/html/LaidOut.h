#pragma once
// How far Qt's layout of a document has got, read without asking it for more: the layout runs from
// the top down, and a relayout clears every paragraph first.

class QAbstractTextDocumentLayout;
class QTextBlock;

namespace platform::html {

// Whether block is laid out.
bool HasLines(const QTextBlock& block);

// The bottom of the text laid out so far, in pixels.
int LaidOutBottom(const QAbstractTextDocumentLayout* layout);
// The position of the first paragraph not laid out yet (the character count once laid out to its
// end).
int LaidOutTo(const QAbstractTextDocumentLayout* layout);

} // namespace platform::html
