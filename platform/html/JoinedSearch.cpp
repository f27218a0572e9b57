#include "platform/html/JoinedSearch.h"

#include "platform/html/ViewerDocument.h"

#include <QTextBlock>

namespace platform::html {

namespace {

QString searchedText(const QTextBlock& block) {
    return block.text().replace(QChar::Nbsp, u' ');
}

} // namespace

QTextCursor FindInJoinedText(const QTextDocument& document, const QString& text, int from,
                             Qt::CaseSensitivity sensitivity) {
    auto* doc = const_cast<QTextDocument*>(&document);
    QTextCursor found = document.find(text, from,
                                      sensitivity == Qt::CaseSensitive ? QTextDocument::FindCaseSensitively
                                                                       : QTextDocument::FindFlags());
    if (text.size() < 2 || !HasCutBlocks(document))
        return found;
    // Text across a cut starts before it: only cuts after from, and before what was found, count.
    const int before = found.isNull() ? document.characterCount() : found.selectionStart();
    for (QTextBlock part = document.findBlock(from).next(); part.isValid(); part = part.next()) {
        const QTextBlock previous = part.previous();
        if (previous.position() >= before)
            break;
        const QVariant joiner = part.blockFormat().property(kContinuesBlockProperty);
        if (!joiner.isValid())
            continue;
        // The end of the part before, what stood at the cut (a line break or nothing) and the
        // start of the part after, as the paragraph read before it was cut.
        const QString end = searchedText(previous).right(text.size() - 1);
        const QString cut = joiner.toString().isEmpty() ? QString() : QString(QChar::LineSeparator);
        const QString joined = end + cut + searchedText(part).left(text.size() - 1);
        const int endStart = previous.position() + previous.length() - 1 - int(end.size());
        for (qsizetype at = joined.indexOf(text, 0, sensitivity); at >= 0 && at < end.size();
             at = joined.indexOf(text, at + 1, sensitivity)) {
            if (at + text.size() <= end.size() || endStart + at < from)
                continue;
            if (endStart + at >= before)
                break;
            QTextCursor across(doc);
            across.setPosition(endStart + int(at));
            across.setPosition(part.position() - int(cut.size()) + int(at + text.size() - end.size()),
                               QTextCursor::KeepAnchor);
            return across;
        }
    }
    return found;
}

} // namespace platform::html
