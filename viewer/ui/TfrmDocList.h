#pragma once
// "Список открытых документов": the open extra windows; brings one to the top or closes them.

#include "foundation/ui/TPlacedDialog.h"

#include <QStringList>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ViewerHub;

class TfrmDocList : public ptAppFun::TPlacedDialog {
    Q_OBJECT
public:
    TfrmDocList(ViewerHub& hub, QWidget* owner);
    ~TfrmDocList() override;

    void lbxDocListClick();
    void btnGoToDocClick();
    void btnCloseSelClick();
    void btnCloseAllClick();

    QStringList slFrames; // window name "=" document title
    QListWidget* lbxDocList = nullptr;
    QPlainTextEdit* mmInfo = nullptr;
    QPushButton* btnGoToDoc = nullptr;
    QPushButton* btnCloseSel = nullptr;
    QPushButton* btnCloseAll = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void fillList();
    int selectedRow() const; // -1 without a selection
    QString selectedName() const;
    ViewerHub& hub_;
};
