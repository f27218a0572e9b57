#include "platform/html/LayoutCost.h"

#include "platform/html/LineBreaks.h"
#include "platform/html/TagKinds.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <climits>

namespace platform::html {

namespace {

// The cost of the cells of the tables of frame, which stands within tablesAround tables, and of its
// paragraphs that begin before to, each weighed by the tables around it. A table lays a cell out
// for the widths of its columns once for each row the cell spans: what a cell of span rows holds
// costs (span + 1) / 2 times what it would in one row.
qint64 frameCost(const QTextFrame& frame, size_t tablesAround, int to) {
    const auto* table = qobject_cast<const QTextTable*>(&frame);
    const size_t tables = tablesAround + (table != nullptr); // around the text of frame
    qint64 cost = table ? WeighedCost(kCellCost * table->rows() * table->columns(), tablesAround) : 0;
    const auto inCell = [table](qint64 cost, int position) {
        return table ? cost * (table->cellAt(position).rowSpan() + 1) / 2 : cost;
    };
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame())
            cost += inCell(frameCost(*child, tables, to), child->firstPosition() - 1);
        else if (it.currentBlock().position() < to)
            cost += inCell(WeighedCost(BlockCost(it.currentBlock()), tables > 0 ? tables - 1 : 0),
                           it.currentBlock().position());
    }
    return cost;
}

} // namespace

qint64 BlockCost(const QTextBlock& block) {
    LayoutCost cost;
    qint64 total = cost.add(kBlockCost);
    for (const QChar c : block.text())
        total += cost.addBuiltCharacter(c);
    return total;
}

qint64 LayoutCost::addCharacter(QChar c) {
    if (c == u'\n')
        return add(kLineBreakCost);
    if (BreaksLine(c))
        return add(kCharacterCost);
    const qint64 cost = kCharacterCost + word_ / kWordStep;
    // The viewer puts a place to break into a longer run (see LongWords.h).
    word_ = word_ + 1 < kMaxWordLength ? word_ + 1 : 0;
    return cost;
}

qint64 LayoutCost::addText(QStringView text) {
    qint64 cost = 0;
    for (const QChar c : text)
        cost += addCharacter(c);
    return cost;
}

qint64 LayoutCost::addStartTag(QStringView name) {
    if (name == u"br")
        return add(kLineBreakCost);
    if (name == u"img")
        return add(kImageCost);
    if (name == u"td" || name == u"th")
        return add(kCellCost);
    return BeginsLine(name) ? add(kBlockCost) : 0;
}

bool LaidOutInOneStep(const QTextDocument& document, qsizetype maxChars, qsizetype maxBlocks) {
    return document.characterCount() <= maxChars && document.blockCount() <= maxBlocks &&
           frameCost(*document.rootFrame(), 0, INT_MAX) <= kMaxOneStepCost;
}

qint64 TopLevelTableCost(const QTextTable& table) {
    return frameCost(table, 0, table.lastPosition());
}

} // namespace platform::html
