#pragma once
// "Просмотр предыдущих редакций документа": shows the earlier edition of a passage, kept on
// top of the other windows; hidden, not freed, when closed.

#include "platform/html/HtmlViewer.h"

#include <QPointer>
#include <QWidget>

class ViewerHub;
class ViewerPanel;

class TfrmPeViewer : public QWidget {
    Q_OBJECT
public:
    TfrmPeViewer(ViewerHub& hub, QWidget* owner);

    platform::html::HtmlViewer* PeViewer() const { return viewer_; }
    // The viewer whose link showed the edition; a closed one falls back to the main viewer.
    void SetOrigin(ViewerPanel* origin) { origin_ = origin; }
    ViewerPanel* Origin() const;
    void HotSpotClick(const QString& href);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ViewerHub& hub_;
    platform::html::HtmlViewer* viewer_ = nullptr;
    QPointer<ViewerPanel> origin_;
};
