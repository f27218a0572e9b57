#pragma once
// "Список истории действий пользователя": the viewing history, newest first; go to, delete or
// clear its entries.

#include "foundation/ui/TPlacedDialog.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct ShellState;

class TfrmHistList : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    explicit TfrmHistList(ShellState& shell);

    QListWidget* lbxHistory = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button2 = nullptr; // "Перейти"
    QPushButton* Button1 = nullptr; // "Удалить"
    QPushButton* Button4 = nullptr; // "Удалить всё"
    QPushButton* Button3 = nullptr; // "Закрыть"

    void GoToSelected();
    void DeleteSelected();
    void DeleteAll();

private:
    bool checkSelection();
    ShellState& shell_;
};
