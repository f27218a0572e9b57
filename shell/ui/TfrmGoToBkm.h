/*
 * Declares the dialog that lists the bookmarks; its controls are public members set by the
 * constructor, and its handlers work on lists reached through a ShellState that it does not own
 * and that must outlive it.
 */
#pragma once
// "Список закладок": goes to, deletes or clears the bookmarks.

#include "foundation/ui/TPlacedDialog.h"

class QListWidget;
class QPushButton;
struct ShellState;

class TfrmGoToBkm : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    explicit TfrmGoToBkm(ShellState& shell);

    QListWidget* lbxBookMark = nullptr;
    QPushButton* btnGotoBookMark = nullptr;
    QPushButton* btnDeleteBookMark = nullptr;
    QPushButton* btnClearAll = nullptr;
    QPushButton* btnClose = nullptr;

    void btnGotoBookMarkClick();
    void btnDeleteBookMarkClick();
    void btnClearAllClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    ShellState& shell_;
};
