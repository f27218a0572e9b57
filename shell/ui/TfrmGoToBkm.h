#pragma once
// "Список закладок": goes to, deletes or clears the bookmarks.

#include <QDialog>

class QListWidget;
class QPushButton;
class TfrmKordo;

class TfrmGoToBkm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGoToBkm(TfrmKordo& owner);

    QListWidget* lbxBookMark = nullptr;
    QPushButton* btnGotoBookMark = nullptr;
    QPushButton* btnDeleteBookMark = nullptr;
    QPushButton* btnClearAll = nullptr;
    QPushButton* btnClose = nullptr;

    void btnGotoBookMarkClick();
    void btnDeleteBookMarkClick();
    void btnClearAllClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TfrmKordo& owner_;
};
