#pragma once
// "Добавить закладку": names the selected tree node and appends it to the bookmarks.

#include "foundation/ui/TPlacedDialog.h"

class QLineEdit;
class QPushButton;
struct ShellState;

class TfrmAddBkm : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    explicit TfrmAddBkm(ShellState& shell);

    QLineEdit* edBookMark = nullptr;
    QPushButton* btnAddBookMark = nullptr;
    QPushButton* btnClose = nullptr;

    // "Добавить": adds the bookmark and closes with OK; a blank or taken name keeps it open.
    void btnAddBookMarkClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    ShellState& shell_;
};
