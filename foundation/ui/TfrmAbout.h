#pragma once
// The about window: version of the data, build date and the publisher's contacts.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel* lbVersia = nullptr;
    QLabel* lbBuildDate = nullptr;
    QLabel* lbContact1 = nullptr;
    QLabel* lbContact2 = nullptr;
    QPushButton* btnOk = nullptr;
};
