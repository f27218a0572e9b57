#pragma once
// "Списки": the holder list or the texts of the visible rows in a list box, with their number in
// the first panel of the status bar. Modal, made for each use.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TStringList;

class TfrmSSpiski : public QDialog {
    Q_OBJECT
public:
    TfrmSSpiski(QWidget* parent, const TStringList* slHolder, const TStringList* slPaint);

    QPushButton* btnSlHolder = nullptr; // "slHolder"
    QPushButton* btnSlPaint = nullptr;  // "slPaint"
    QListWidget* ListBox1 = nullptr;
    QLabel* StatusBar1Panel0 = nullptr;
    QLabel* StatusBar1Panel1 = nullptr;
    QLabel* StatusBar1Panel2 = nullptr;

private:
    void showList(const TStringList* list);
};
