#pragma once
// "История поиска кодов ТНВЭД": goes to a goods code and keeps the list of codes found so far.
// Created once, hidden on close; the list is reloaded on every show.

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
struct ShellState;

class TfrmSearchKodHistory : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSearchKodHistory(ShellState& shell);

    QLineEdit* edSrchKod = nullptr;
    QListWidget* lbxSearchKodHistory = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnDeleteItem = nullptr;
    QPushButton* btnClear = nullptr;

    void ReloadList();
    // Searches a code as typed; true when the tree shows it (the window then closes).
    bool SearchKod(const QString& kod);
    void btnSearchClick();
    void ListDblClick();
    void btnDeleteItemClick();
    void btnClearClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShellState& shell_;
};
