/*
 * Hosts the main viewer panel in a window that outlives its closing, and keeps the window's place
 * in the settings record. Showing applies the stored place, and hiding or closing stores the
 * current one. A resize while visible is recorded separately, in the LastOpenViewFrame fields.
 */
#include "viewer/ui/TfrmDocView.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/ptAppFunForms.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TfrmDocView::TfrmDocView(ViewerHub& hub, QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmDocView"));
    setWindowTitle(QStringLiteral("Просмотр документа"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new ViewerPanel(hub, ViewerPanel::Kind::Main, this);
    layout->addWidget(panel_);
    resize(800, 600);
}

void TfrmDocView::SaveDocViewParams() {
    auto& a = UGlVar::AppRec;
    const ptAppFun::TFormPlace p = ptAppFun::FormPlaceOf(this);
    a.DocViewWidth = p.Width;
    a.DocViewHeight = p.Height;
    a.DocViewTop = p.Top;
    a.DocViewLeft = p.Left;
}

void TfrmDocView::showEvent(QShowEvent* e) {
    const auto& a = UGlVar::AppRec;
    // Without a stored width and height the window keeps the size it already has.
    if (a.DocViewWidth > 0 && a.DocViewHeight > 0) {
        // Placing can itself cause a resize event; the flag stops storeLastFramePlace from
        // recording it.
        placing_ = true;
        // The values go by position: left, top, height, then width.
        ptAppFun::PlaceFormOnScreen(this, {a.DocViewLeft, a.DocViewTop, a.DocViewHeight, a.DocViewWidth});
        placing_ = false;
    }
    QWidget::showEvent(e);
}

void TfrmDocView::hideEvent(QHideEvent* e) {
    SaveDocViewParams();
    QWidget::hideEvent(e);
}

void TfrmDocView::closeEvent(QCloseEvent* e) {
    SaveDocViewParams();
    // Ignoring the event keeps Qt from closing the window; it is only hidden, and the panel keeps
    // its document.
    e->ignore();
    hide();
}

void TfrmDocView::storeLastFramePlace() {
    if (placing_ || !isVisible())
        return;
    auto& a = UGlVar::AppRec;
    const ptAppFun::TFormPlace p = ptAppFun::FormPlaceOf(this);
    a.LastOpenViewFrameTop = p.Top;
    a.LastOpenViewFrameLeft = p.Left;
    a.LastOpenViewFrameHeight = p.Height;
    a.LastOpenViewFrameWidth = p.Width;
}

void TfrmDocView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    storeLastFramePlace();
}
