/*
 * Shows an earlier edition and routes the links clicked in it. Another edition loads into this
 * same viewer, an anchor moves within the text shown, and any other link goes to the viewer that
 * Origin returns.
 */
#include "viewer/ui/TfrmPeViewer.h"

#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "foundation/ptHtmlFun.h"
#include "foundation/ui/ptAppFunForms.h"
#include "viewer/ShowHistory.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerAppearance.h"
#include "viewer/ui/ViewerHub.h"
#include "viewer/ui/ViewerPanel.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TfrmPeViewer::TfrmPeViewer(ViewerHub& hub, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), hub_(hub) {
    setObjectName(QStringLiteral("frmPeViewer"));
    setWindowTitle(QStringLiteral("Просмотр предыдущих редакций документа"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    viewer_ = new platform::html::HtmlViewer(this);
    viewer_->setObjectName(QStringLiteral("PeViewer"));
    ApplyViewerAppearance(*viewer_);
    // The handler holds the hub by reference, so the hub must outlive this viewer.
    viewer_->setImageRequestHandler([&hub](const QString& src) { return hub.Source().ImageBytes(src); });
    layout->addWidget(viewer_);
    connect(viewer_, &platform::html::HtmlViewer::hotSpotClicked, this,
            [this](const QString& href, bool) { HotSpotClick(href); });
    resize(600, 400);
}

ViewerPanel* TfrmPeViewer::Origin() const {
    // The QPointer becomes null when the panel is destroyed, so a closed window is never reached
    // through it.
    if (origin_)
        return origin_;
    TfrmDocView* main = hub_.DocView(true);
    return main->panel();
}

void TfrmPeViewer::HotSpotClick(const QString& href) {
    // Tested before the "#" case, so a link with both, such as "#PrevEdit1", opens an edition and
    // is not taken for an anchor.
    if (href.contains(QStringLiteral("PrevEdit"))) {
        // The passage is cut from the source of the viewer it came from; once that is gone, the
        // stored source stands in.
        const QString source = origin_ ? origin_->viewer()->documentSource() : UGlVar::StoredDocumentSource;
        viewer_->loadFromString(ptHtmlFun::GetPrevEditText(source, href));
        return;
    }
    if (href.startsWith(QLatin1Char('#'))) {
        UGlVar::CurrShowInRef = viewer::GetInRefNameFromShowHistoryItems(href);
        if (!SysUtils::Trim(UGlVar::CurrShowInRef).isEmpty())
            viewer_->positionToAnchor(UGlVar::CurrShowInRef);
        return;
    }
    ViewerPanel* target = Origin();
    // When the load fails, this window stays open with its text.
    if (!target->LoadFromEarlierEditionLink(href))
        return;
    hide();
    // The panel is only a child widget; window() finds the extra or main window around it, which
    // may be hidden and so is shown before it is raised.
    QWidget* w = target->window();
    w->show();
    w->raise();
}

void TfrmPeViewer::showEvent(QShowEvent* e) {
    ptAppFun::RestoreFormPlacement(this);
    QWidget::showEvent(e);
}

void TfrmPeViewer::closeEvent(QCloseEvent* e) {
    // The place is saved while the window is still visible, for showEvent to restore.
    ptAppFun::SaveFormPlacement(this);
    e->ignore();
    hide();
}
