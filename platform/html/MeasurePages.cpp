#include "platform/html/MeasurePages.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>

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

void LiftedPageBreaks::giveBack(int before) {
    QTextCursor edit(&document_);
    edit.beginEditBlock();
    for (const auto& [position, policy] : blocks_)
        if (position < before)
            setPolicy(edit, position, policy);
    for (const auto& [frame, policy] : frames_)
        if (frame && frame->firstPosition() < before) {
            QTextFrameFormat format = frame->frameFormat();
            format.setPageBreakPolicy(policy);
            frame->setFrameFormat(format);
        }
    edit.endEditBlock();
}

void LiftedPageBreaks::setPolicy(QTextCursor& edit, int position, QTextFormat::PageBreakFlags policy) {
    QTextBlockFormat format;
    format.setPageBreakPolicy(policy);
    edit.setPosition(position);
    edit.mergeBlockFormat(format);
}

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

} // namespace platform::html
