#pragma once
// "Списки": the holder lines around the selected one (five before and five after it, as far as
// the list reaches), each as its index, " - " and the line; a click on one appends it to the memo
// above the list. Modal, made for each use.

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class TStringList;

class TfrmSl : public QDialog {
    Q_OBJECT
public:
    TfrmSl(QWidget* parent, const TStringList& slHolder, int selected);

    // The lines the window lists for the selected index: from selected - 5 to selected + 5,
    // clamped to the list (none for an index outside it).
    static QStringList NeighbourLines(const TStringList& slHolder, int selected);

    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* ListBox1 = nullptr;
};
