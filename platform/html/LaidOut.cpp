#include "platform/html/LaidOut.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace platform::html {

bool HasLines(const QTextBlock& block) {
    const QTextLayout* layout = block.layout();
    return layout && layout->lineCount() > 0;
}

int LaidOutBottom(const QAbstractTextDocumentLayout* layout) {
    const int to = LaidOutTo(layout);
    if (to <= 0)
        return 0;
    // The last paragraph with lines: its place is known without laying anything else out.
    const QTextBlock last = layout->document()->findBlock(to - 1);
    return int(const_cast<QAbstractTextDocumentLayout*>(layout)->blockBoundingRect(last).bottom());
}

int LaidOutTo(const QAbstractTextDocumentLayout* layout) {
    // The layout runs from the top down, and a relayout clears every paragraph first.
    const QTextDocument& document = *layout->document();
    if (HasLines(document.lastBlock()))
        return document.characterCount();
    // The first paragraph without lines, by halving: the paragraphs with lines come first.
    int first = 0;
    int end = document.blockCount();
    while (first < end) {
        const int middle = first + (end - first) / 2;
        if (HasLines(document.findBlockByNumber(middle)))
            first = middle + 1;
        else
            end = middle;
    }
    return document.findBlockByNumber(first).position();
}

} // namespace platform::html
