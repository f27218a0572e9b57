#pragma once
// An extra viewer window: a plain window named "FrameViewForm" + its running number, holding
// one viewer frame. Closing it frees it.

#include "viewer/ui/ViewerPanel.h"

#include <QWidget>

class TfrViewFrame : public ViewerPanel {
    Q_OBJECT
public:
    TfrViewFrame(ViewerHub& hub, QWidget* parent);
};

class TFrameViewForm : public QWidget {
    Q_OBJECT
public:
    TFrameViewForm(ViewerHub& hub, int number, QWidget* owner);
    TfrViewFrame* frViewFrame() const { return frame_; }
    bool isClosing() const { return closing_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    ViewerHub& hub_;
    TfrViewFrame* frame_ = nullptr;
    bool closing_ = false;
};
