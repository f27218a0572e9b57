#include "platform/html/JoinedSearch.h"

#include "platform/html/LongWords.h"
#include "platform/html/ViewerDocument.h"

#include <QTextBlock>

#include <algorithm>
#include <vector>

namespace platform::html {

namespace {

QString searchedText(const QTextBlock& block) {
    return block.text().replace(QChar::Nbsp, u' ');
}

// The first occurrence of text in block at or after position from, read without the breaks the
// viewer added (see MarkAddedBreaks); a null cursor when there is none.
QTextCursor findWithoutAddedBreaks(const QTextBlock& block, const QString& text, int from,
                                   Qt::CaseSensitivity sensitivity) {
    QString searched;
    std::vector<int> positions; // of each character of searched in the document
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool added = fragment.charFormat().hasProperty(kAddedBreakProperty);
        const QString part = fragment.text();
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (added && part[i] == QChar(kShownWordBreak))
                continue;
            searched += part[i] == QChar::Nbsp ? QChar(u' ') : part[i];
            positions.push_back(fragment.position() + int(i));
        }
    }
    const qsizetype start = std::lower_bound(positions.begin(), positions.end(), from) - positions.begin();
    const qsizetype at = searched.indexOf(text, start, sensitivity);
    if (at < 0)
        return {};
    QTextCursor found(const_cast<QTextDocument*>(block.document()));
    found.setPosition(positions[size_t(at)]);
    found.setPosition(positions[size_t(at + text.size() - 1)] + 1, QTextCursor::KeepAnchor);
    return found;
}

} // namespace

QTextCursor FindInJoinedText(const QTextDocument& document, const QString& text, int from,
                             Qt::CaseSensitivity sensitivity) {
    auto* doc = const_cast<QTextDocument*>(&document);
    QTextCursor found = document.find(text, from,
                                      sensitivity == Qt::CaseSensitive ? QTextDocument::FindCaseSensitively
                                                                       : QTextDocument::FindFlags());
    // A phrase across a break the viewer added to a long word is found too.
    if (HasAddedBreaks(document)) {
        const int before = found.isNull() ? document.characterCount() : found.selectionStart();
        for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < before;
             block = block.next()) {
            if (!block.text().contains(QChar(kShownWordBreak)))
                continue;
            const QTextCursor within = findWithoutAddedBreaks(block, text, from, sensitivity);
            if (!within.isNull() && within.selectionStart() < before) {
                found = within;
                break;
            }
        }
    }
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
