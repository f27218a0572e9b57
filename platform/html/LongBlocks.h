#pragma once
// Qt lays a paragraph out whole, however long: a paragraph of megabytes, of thousands of line breaks
// or of a long line that never wraps holds the window's thread for seconds. Such a paragraph is cut
// into parts that look as it did; copies and searches read the parts joined again (ViewerDocument.h).

#include "platform/html/LayoutPrices.h"

#include <QTextFormat>
#include <QtGlobal>

class QTextDocument;

namespace platform::html {

// Marks a part cut off the paragraph before it: the text that stood at the cut ("" or "\n").
inline constexpr int kContinuesBlockProperty = QTextFormat::UserProperty + 45;

// Cuts paragraphs longer than maxBlockChars, costlier than kMaxBlockCost or of more than
// kMaxPartLines line breaks, into parts of about partSize characters, at most kMaxPartCost or
// kMaxPartLines line breaks (where lines never wrap, of at most kMaxUnwrappedCost,
// LayoutPrices.h): after a line
// break (which the cut replaces) or a place a line may break (a blank, a break put into a long
// word), else between letters. The parts look as the paragraph
// did and carry kContinuesBlockProperty; those of a list's item stand in the item, out of the list.
struct BlockSplit {
    qsizetype blocksCut = 0; // the paragraphs cut into parts
};
BlockSplit SplitLongBlocks(QTextDocument& document, qsizetype maxBlockChars = kMaxBlockChars,
                           qsizetype partSize = kBlockPartChars);

} // namespace platform::html
