#pragma once
// "Состояние памяти": the memory figures in a two-column grid, one row per figure. A tool window
// that stays on top; made once and hidden by "Закрыть", so it keeps the last reading until
// "Обновить".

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
};
