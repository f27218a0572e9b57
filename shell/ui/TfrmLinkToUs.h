#pragma once
// "Обратная связь": how to reach the program's maker.

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class TfrmLinkToUs : public QDialog {
    Q_OBJECT
public:
    // The maker's contacts, supplied with the product.

    explicit TfrmLinkToUs(QWidget* parent);

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* lbName = nullptr;
    QLabel* lbPhone = nullptr;
    QLabel* lbEMail = nullptr;
    QLabel* lbPochta = nullptr;
};
