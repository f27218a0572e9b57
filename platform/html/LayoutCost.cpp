#include "platform/html/LayoutCost.h"

#include "platform/html/LongWords.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace platform::html {

namespace {

void addTableCells(const QTextFrame& frame, LayoutCost& cost) {
    if (const auto* table = qobject_cast<const QTextTable*>(&frame))
        for (qint64 i = 0, cells = qint64(table->rows()) * table->columns(); i < cells; ++i)
            cost.addCell();
    for (const QTextFrame* child : frame.childFrames())
        addTableCells(*child, cost);
}

} // namespace

void LayoutCost::addCharacter(QChar c) {
    if (c == u'\n') {
        addLineBreak();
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
        addLineBreak();
    else if (name == u"img")
        addImage();
    else if (name == u"td" || name == u"th")
        addCell();
    else if (BeginsLine(name))
        addBlock();
}

bool LaidOutInOneStep(const QTextDocument& document, qsizetype maxChars, qsizetype maxBlocks) {
    if (document.characterCount() > maxChars || document.blockCount() > maxBlocks)
        return false;
    LayoutCost cost;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cost.addBlock();
        const QString text = block.text();
        for (const QChar c : text) {
            if (c == QChar::ObjectReplacementCharacter)
                cost.addImage();
            else if (c == QChar::LineSeparator)
                cost.addLineBreak();
            else
                cost.addCharacter(c);
        }
    }
    addTableCells(*document.rootFrame(), cost);
    return cost.total() <= kMaxOneStepCost;
}

} // namespace platform::html
