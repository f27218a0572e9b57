/*
 * Builds an extra viewer window around a single panel that fills it, and tells the hub when the
 * visible window is resized.
 */
#include "viewer/ui/TfrViewFrame.h"

#include "viewer/ui/ViewerHub.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TfrViewFrame::TfrViewFrame(ViewerHub& hub, QWidget* parent) : ViewerPanel(hub, Kind::Frame, parent) {
    setObjectName(QStringLiteral("frViewFrame"));
}

TFrameViewForm::TFrameViewForm(ViewerHub& hub, int number, QWidget* owner)
    : QWidget(owner, Qt::Window), hub_(hub) {
    setObjectName(QStringLiteral("FrameViewForm") + QString::number(number));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new TfrViewFrame(hub, this);
    layout->addWidget(frame_);
}

void TFrameViewForm::closeEvent(QCloseEvent* e) {
    // Qt frees the window later, from the event loop; until then this flag tells it from one still
    // in use.
    closing_ = true;
    QWidget::closeEvent(e);
}

void TFrameViewForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Sizes set before the window is shown are not reported.
    if (isVisible())
        hub_.FrameViewerFormResize(this);
}
