#pragma once
// The main viewer window: one per run, made on first use, hidden (not freed) when closed.

#include "viewer/ui/ViewerPanel.h"

#include <QWidget>

class TfrmDocView : public QWidget {
    Q_OBJECT
public:
    TfrmDocView(ViewerHub& hub, QWidget* owner);

    ViewerPanel* panel() const { return panel_; }
    platform::html::HtmlViewer* DocViewer() const { return panel_->viewer(); }
    // Stores the window's place into the settings record.
    void SaveDocViewParams();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void storeLastFramePlace();
    ViewerPanel* panel_ = nullptr;
    bool placing_ = false;
};
