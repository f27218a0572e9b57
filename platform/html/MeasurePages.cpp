/*
 * Takes page breaks out of a document so that it can be measured, and copies a single table into a
 * document of its own to be laid out there. Lifting records each policy that is not automatic,
 * paragraphs by position and frames by guarded pointer, and giving back writes those records
 * again. The table copy goes through the same lifting but throws the records away.
 */
#include "platform/html/MeasurePages.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace platform::html {

LiftedPageBreaks::LiftedPageBreaks(QTextDocument& document) : document_(document) {
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
            blocks_.emplace_back(b.position(), b.blockFormat().pageBreakPolicy());
            setPolicy(edit, b.position(), QTextFormat::PageBreak_Auto);
        }
    lift(document.rootFrame());
    edit.endEditBlock();
}

// Positions stand for paragraphs, so the text before the cut must be unchanged since the lifting:
// a record at 40 with before at 100 is restored, one at 100 is not.
void LiftedPageBreaks::giveBack(int before) {
    QTextCursor edit(&document_);
    edit.beginEditBlock();
    for (const auto& [position, policy] : blocks_)
        if (position < before)
            setPolicy(edit, position, policy);
    // A frame deleted with the cut text has left its pointer null.
    for (const auto& [frame, policy] : frames_)
        if (frame && frame->firstPosition() < before) {
            QTextFrameFormat format = frame->frameFormat();
            format.setPageBreakPolicy(policy);
            frame->setFrameFormat(format);
        }
    edit.endEditBlock();
}

// Merging a format that holds only the policy leaves the paragraph's other properties as they are.
void LiftedPageBreaks::setPolicy(QTextCursor& edit, int position, QTextFormat::PageBreakFlags policy) {
    QTextBlockFormat format;
    format.setPageBreakPolicy(policy);
    edit.setPosition(position);
    edit.mergeBlockFormat(format);
}

// Goes down to nested frames; the frame first passed in is itself left as it was.
void LiftedPageBreaks::lift(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        QTextFrameFormat format = child->frameFormat();
        if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
            frames_.emplace_back(child, format.pageBreakPolicy());
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            child->setFrameFormat(format);
        }
        lift(child);
    }
}

void DropPageBreaks(QTextDocument& document) {
    LiftedPageBreaks lifted(document);
}

QVariant MeasuredDocument::loadResource(int type, const QUrl&) {
    // Never empty: on an empty answer QTextDocument would look for the name on disk.
    return type == QTextDocument::ImageResource ? QVariant() : QVariant(QString());
}

TableAlone LayOutTableAlone(const QTextTable& table, double width, const QTextOption& textOption) {
    const QTextDocument& document = *table.document();
    QTextCursor selection(const_cast<QTextDocument*>(&document));
    // One position out on either side takes in the table's own boundaries, so the fragment carries
    // the table and not just its cells' text.
    selection.setPosition(table.firstPosition() - 1);
    selection.setPosition(table.lastPosition() + 1, QTextCursor::KeepAnchor);
    TableAlone alone{std::make_unique<MeasuredDocument>()};
    QTextDocument& copy = *alone.document;
    copy.setUndoRedoEnabled(false);
    copy.setDefaultFont(document.defaultFont());
    copy.setDocumentMargin(document.documentMargin());
    copy.setIndentWidth(document.indentWidth());
    copy.setDefaultTextOption(textOption);
    QTextCursor(&copy).insertFragment(selection.selection());
    const QList<QTextFrame*> frames = copy.rootFrame()->childFrames();
    // Anything but exactly one table at the top gives a result with both pointers null.
    if (frames.size() != 1 || !qobject_cast<QTextTable*>(frames.front()))
        return {};
    DropPageBreaks(copy);
    copy.setPageSize(QSizeF(std::max(1.0, width), kMeasurePagePx));
    copy.documentLayout()->documentSize(); // lays it all out
    // Owned by the copy, so it is valid only as long as the returned document lives.
    alone.table = qobject_cast<QTextTable*>(frames.front());
    return alone;
}

} // namespace platform::html
