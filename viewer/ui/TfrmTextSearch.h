#pragma once
// The dialogs that ask for the text a viewer searches: one for the main viewer, one for the
// extra windows (which keeps its place in "Forms.ini").

#include "foundation/TStringList.h"

#include <QDialog>

class QComboBox;
class QPushButton;

class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    // history is copied into the drop-down list; searchString presets the field.
    TTextSearchDialog(QWidget* owner, TStringList& history, QString& searchString);

    // "Найти": takes the field's text as the search text, adds it to the history unless it is
    // there (letter case ignored) and closes with OK.
    void btnSearchTextClick();

    QComboBox* cbxTextSearch = nullptr;
    QPushButton* btnSearchText = nullptr;
    QPushButton* Button3 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TStringList& history_;
    QString& searchString_;
};

class TfrmTextSearch : public TTextSearchDialog {
    Q_OBJECT
public:
    TfrmTextSearch(QWidget* owner, TStringList& history, QString& searchString);
    // Shows the dialog modally; true when it closed with OK.
    static bool Ask(QWidget* owner, TStringList& history, QString& searchString);
};

class TfrmFrameTextSearch : public TTextSearchDialog {
    Q_OBJECT
public:
    TfrmFrameTextSearch(QWidget* owner, TStringList& history, QString& searchString);
    static bool Ask(QWidget* owner, TStringList& history, QString& searchString);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
};
