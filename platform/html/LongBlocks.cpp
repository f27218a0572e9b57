#include "platform/html/LongBlocks.h"

#include "platform/html/LayoutCost.h"
#include "platform/html/LineBreaks.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::html {

namespace {

// Where the part of text that starts at from may end: after the last line break or place a line
// may break (a blank, a break the viewer put into a long word) between from + part / 2 and
// from + part, else at from + part, never inside a pair of surrogates.
qsizetype partEnd(QStringView text, qsizetype from, qsizetype part) {
    qsizetype end = std::min(text.size(), from + part);
    for (qsizetype i = end - 1; i > from + part / 2; --i)
        if (text[i] == QChar::LineSeparator || BreaksLine(text[i]))
            return i + 1;
    if (end < text.size() && text[end].isLowSurrogate())
        --end;
    return end;
}

// Letters or words spaced this far apart (in pixels) put a few letters on a line: a paragraph of
// them is cut as one whose lines never wrap.
constexpr qreal kWideSpacingPx = 100;

// Whether a paragraph of more than kMaxUnwrappedCost characters spaces letters or words
// kWideSpacingPx apart, or letters closer than half their font's size: then its letters stand over
// each other, and one line holds them all.
bool widelySpaced(const QTextBlock& block) {
    if (block.length() <= kMaxUnwrappedCost / kCharacterCost)
        return false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const qreal fontPx = (format.fontPointSize() > 0 ? format.fontPointSize() : 12) * 4 / 3;
        const qreal letters = format.fontLetterSpacing();
        if ((format.fontLetterSpacingType() == QFont::AbsoluteSpacing &&
             (letters >= kWideSpacingPx || letters <= -fontPx / 2)) ||
            format.fontWordSpacing() >= kWideSpacingPx)
            return true;
    }
    return false;
}

// The characters from from on that a part of a paragraph whose lines never wrap holds: as many as
// cost part characters, and at most kMaxUnwrappedCost (LayoutPrices.h).
qsizetype unwrappedPart(QStringView text, qsizetype from, qsizetype part) {
    qsizetype i = from;
    for (qint64 cost = 0;
         i < text.size() && cost < std::min<qint64>(part * kCharacterCost, kMaxUnwrappedCost); ++i)
        cost += text[i] == QChar::ObjectReplacementCharacter ? kImageCost : kCharacterCost;
    return i - from;
}

// The most a character of a paragraph costs the layout (the last letter of a word as long as
// words run unbroken).
constexpr qint64 kMostCharacterCost = kCharacterCost + kMaxWordLength / kWordStep;

// The characters from from on, at most part, that cost the layout (wrapped) less than maxCost
// together, and one at least.
qsizetype wrappedPart(QStringView text, qsizetype from, qsizetype part, qint64 maxCost) {
    const qsizetype end = std::min(text.size(), from + part);
    if ((end - from) * kMostCharacterCost <= maxCost)
        return end - from;
    LayoutCost cost;
    qsizetype i = from;
    for (qint64 total = 0; i < end && (i == from || total + kMostCharacterCost <= maxCost); ++i)
        total += cost.addBuiltCharacter(text[i]);
    return i - from;
}

// Where the text after the count-th line break from from on starts, within within; -1: none.
qsizetype nthLineEnd(QStringView text, qsizetype from, qsizetype count, qsizetype within) {
    for (qsizetype i = from; i < std::min(text.size(), from + within); ++i)
        if (text[i] == QChar::LineSeparator && --count == 0)
            return i + 1 < text.size() ? i + 1 : -1;
    return -1;
}

} // namespace

BlockSplit SplitLongBlocks(QTextDocument& document, qsizetype maxBlockChars, qsizetype partSize) {
    std::vector<std::pair<QTextBlock, bool>> longBlocks; // and whether its lines never wrap
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qsizetype chars = block.length() - 1;
        const bool unwrapped = block.blockFormat().nonBreakableLines() || widelySpaced(block);
        if (chars > maxBlockChars || (unwrapped && unwrappedPart(block.text(), 0, maxBlockChars) < chars) ||
            (!unwrapped && chars * kMostCharacterCost > kMaxBlockCost &&
             wrappedPart(block.text(), 0, chars, kMaxBlockCost) < chars) ||
            (chars >= kMaxPartLines && block.text().count(QChar::LineSeparator) > kMaxPartLines))
            longBlocks.emplace_back(block, unwrapped);
    }
    BlockSplit split;
    if (longBlocks.empty())
        return split;
    // One edit: a cursor moved outside an edit reads the whole paragraph it stands in.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (const auto& [block, unwrappedLines] : longBlocks) {
        const QString text = block.text();
        const int start = block.position();
        std::vector<qsizetype> cuts; // where a new part starts (many short lines cost as one long)
        for (qsizetype at = 0;;) {
            const qsizetype partChars = unwrappedLines ? unwrappedPart(text, at, partSize)
                                                       : wrappedPart(text, at, partSize, kMaxPartCost);
            const qsizetype lines = nthLineEnd(text, at, kMaxPartLines, partChars);
            if (lines < 0 && text.size() - at <= partChars)
                break;
            at = lines >= 0 ? lines : partEnd(text, at, partChars);
            cuts.push_back(at);
        }
        const QTextBlockFormat whole = block.blockFormat();
        const QTextCharFormat blockChars = block.charFormat();
        QTextList* const list = block.textList();
        for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
            QTextBlockFormat part = whole;
            part.setTopMargin(0);
            part.setTextIndent(0);
            if (it != cuts.rbegin())
                part.setBottomMargin(0);
            qsizetype cut = *it;
            const bool atLineBreak = text[cut - 1] == QChar::LineSeparator;
            part.setProperty(kContinuesBlockProperty, atLineBreak ? QStringLiteral("\n") : QString());
            edit.setPosition(start + int(cut));
            if (atLineBreak)
                edit.deletePreviousChar();
            edit.insertBlock(part, blockChars);
            // A part goes on in the item, where its text stood, without a bullet or number.
            if (list)
                list->remove(edit.block());
        }
        if (!cuts.empty()) {
            QTextBlockFormat first = whole;
            first.setBottomMargin(0);
            edit.setPosition(start);
            edit.setBlockFormat(first);
            ++split.blocksCut;
        }
    }
    edit.endEditBlock();
    return split;
}

} // namespace platform::html
