#pragma once
// "Информация об узле": the node under work (UGlVar::NodeRec), filled when the dialog is made.
// Modal, made for each use.

#include <QDialog>

class QLabel;

class TfrmNodeInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNodeInfo(QWidget* parent);

    QLabel* lbText = nullptr;
    QLabel* lbLevel = nullptr;
    QLabel* lbHolderNo = nullptr;
    QLabel* lbPaintNo = nullptr;
    QLabel* lbKind = nullptr;
    QLabel* lbState = nullptr;
    QLabel* lbFile = nullptr;
};
