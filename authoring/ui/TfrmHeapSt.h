#pragma once
// "Состояние памяти": the memory figures in a two-column grid, one row per figure. A tool window
// that stays on top; made once and hidden by "Закрыть", so it keeps the last reading until
// "Обновить". It first shows in the bottom right corner of the screen, clear of the main window's
// menu and toolbar.

#include <QWidget>

class QPushButton;
class QTableWidget;

class TfrmHeapSt : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHeapSt(QWidget* owner);

    // Reads the figures again and writes the labels and the figures.
    void ReadFigures();

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* btnRefresh = nullptr; // "Обновить"
    QPushButton* btnClose = nullptr;   // "Закрыть"

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool placed_ = false;
};
