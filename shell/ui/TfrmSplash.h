#pragma once
// The start-up window: a centred dialog-style window with a progress gauge; its caption is the
// status line of the start-up step under way.

#include <QDialog>

class QProgressBar;
class QLabel;

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    // Sets the caption and the gauge, and lets the window repaint.
    void Step(const QString& caption, int position);
    void SetGauge(int position);

    QLabel* lbTitle = nullptr;
    QProgressBar* PrBar = nullptr;
};
