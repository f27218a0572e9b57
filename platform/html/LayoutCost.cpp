#include "platform/html/LayoutCost.h"

#include "platform/html/LongWords.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <climits>

namespace platform::html {

namespace {

// The cost of the cells of the tables within frame, which stands tablesWithin tables deep.
qint64 tableCells(const QTextFrame& frame, size_t tablesWithin) {
    const auto* table = qobject_cast<const QTextTable*>(&frame);
    qint64 cost = table ? WeighedCost(LayoutCost::kCell * table->rows() * table->columns(), tablesWithin) : 0;
    for (const QTextFrame* child : frame.childFrames())
        cost += tableCells(*child, tablesWithin + (table != nullptr));
    return cost;
}

// How many tables stand around the table that position stands in (each lays it out twice).
size_t tablesWithin(const QTextDocument& document, int position) {
    size_t tables = 0;
    for (const QTextFrame* frame = document.frameAt(position); frame; frame = frame->parentFrame())
        tables += qobject_cast<const QTextTable*>(frame) != nullptr;
    return tables > 0 ? tables - 1 : 0;
}

// The cost of the paragraphs of document from from to to, each weighed by the tables it stands in.
qint64 textCost(const QTextDocument& document, int from, int to) {
    qint64 total = 0;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        LayoutCost cost;
        cost.add(LayoutCost::kBlock);
        const QString text = block.text();
        for (const QChar c : text) {
            if (c == QChar::ObjectReplacementCharacter)
                cost.add(LayoutCost::kImage);
            else if (c == QChar::LineSeparator)
                cost.add(LayoutCost::kLineBreak);
            else
                cost.addCharacter(c);
        }
        total += WeighedCost(cost.total(), tablesWithin(document, block.position()));
    }
    return total;
}

} // namespace

void LayoutCost::addCharacter(QChar c) {
    if (c == u'\n') {
        add(kLineBreak);
    } else if (BreaksLine(c)) {
        add(1);
    } else {
        total_ += 1 + word_ / kWordStep;
        // The viewer puts a place to break into a longer run (see LongWords.h).
        word_ = word_ + 1 < kMaxWordLength ? word_ + 1 : 0;
    }
}

void LayoutCost::addText(QStringView text) {
    for (const QChar c : text)
        addCharacter(c);
}

void LayoutCost::addStartTag(QStringView name) {
    if (name == u"br")
        add(kLineBreak);
    else if (name == u"img")
        add(kImage);
    else if (name == u"td" || name == u"th")
        add(kCell);
    else if (BeginsLine(name))
        add(kBlock);
}

bool LaidOutInOneStep(const QTextDocument& document, qsizetype maxChars, qsizetype maxBlocks) {
    return document.characterCount() <= maxChars && document.blockCount() <= maxBlocks &&
           tableCells(*document.rootFrame(), 0) + textCost(document, 0, INT_MAX) <= kMaxOneStepCost;
}

qint64 TopLevelTableCost(const QTextTable& table) {
    return tableCells(table, 0) + textCost(*table.document(), table.firstPosition(), table.lastPosition());
}

} // namespace platform::html
