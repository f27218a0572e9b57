/*
 * Asks for the text to look for and offers the earlier searches. A common base dialog does the
 * work; the two subclasses set their object names, and the frame one also restores and saves its
 * placement. The caller's history and search string are written only on confirmation, so
 * cancelling leaves both unchanged. The search itself is left to the caller.
 */
#include "viewer/ui/TfrmTextSearch.h"

#include "foundation/ui/ptAppFunForms.h"
#include "viewer/ShowHistory.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both references must stay valid while the dialog lives; Ask ensures this by running the dialog
// to its end before it returns.
TTextSearchDialog::TTextSearchDialog(QWidget* owner, TStringList& history, QString& searchString)
    : QDialog(owner), history_(history), searchString_(searchString) {
    setWindowTitle(QStringLiteral("Поиск строки текста в документе"));
    auto* layout = new QVBoxLayout(this);
    cbxTextSearch = new QComboBox(this);
    cbxTextSearch->setObjectName(QStringLiteral("cbxTextSearch"));
    cbxTextSearch->setEditable(true);
    // Keeps the combo box from adding typed text by itself; the history grows only through
    // AddToTextSearchHistory.
    cbxTextSearch->setInsertPolicy(QComboBox::NoInsert);
    // Enter must take the text as typed: a history line that differs only in letter case
    // would otherwise replace it.
    cbxTextSearch->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cbxTextSearch->setMinimumWidth(360);
    cbxTextSearch->addItems(history.ToQStringList());
    // Set after the items, because filling an empty combo box selects its first line and puts that
    // into the edit field.
    cbxTextSearch->setEditText(searchString);
    layout->addWidget(cbxTextSearch);
    auto* buttons = new QHBoxLayout;
    btnSearchText = new QPushButton(QStringLiteral("Найти"), this);
    btnSearchText->setObjectName(QStringLiteral("btnSearchText"));
    btnSearchText->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    buttons->addStretch(1);
    buttons->addWidget(btnSearchText);
    buttons->addWidget(Button3);
    layout->addLayout(buttons);
    connect(btnSearchText, &QPushButton::clicked, this, &TTextSearchDialog::btnSearchTextClick);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    cbxTextSearch->setFocus();
}

void TTextSearchDialog::btnSearchTextClick() {
    // The text is not checked here, so the dialog can be accepted with an empty string.
    searchString_ = cbxTextSearch->currentText();
    viewer::AddToTextSearchHistory(history_, searchString_);
    accept();
}

void TTextSearchDialog::keyPressEvent(QKeyEvent* e) {
    // Covers the main and the keypad Enter. Returning here keeps QDialog from also clicking the
    // default button, so the search is confirmed once.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnSearchTextClick();
        return;
    }
    QDialog::keyPressEvent(e); // Esc rejects
}

TfrmTextSearch::TfrmTextSearch(QWidget* owner, TStringList& history, QString& searchString)
    : TTextSearchDialog(owner, history, searchString) {
    setObjectName(QStringLiteral("frmTextSearch"));
}

bool TfrmTextSearch::Ask(QWidget* owner, TStringList& history, QString& searchString) {
    TfrmTextSearch dlg(owner, history, searchString);
    // False covers every way of leaving without a search; the text itself comes back through
    // searchString.
    return dlg.exec() == QDialog::Accepted;
}

TfrmFrameTextSearch::TfrmFrameTextSearch(QWidget* owner, TStringList& history, QString& searchString)
    : TTextSearchDialog(owner, history, searchString) {
    setObjectName(QStringLiteral("frmFrameTextSearch"));
}

bool TfrmFrameTextSearch::Ask(QWidget* owner, TStringList& history, QString& searchString) {
    TfrmFrameTextSearch dlg(owner, history, searchString);
    return dlg.exec() == QDialog::Accepted;
}

void TfrmFrameTextSearch::showEvent(QShowEvent* e) {
    ptAppFun::RestoreFormPlacementOnly(this);
    TTextSearchDialog::showEvent(e);
}

// Accepting and rejecting both end in done, so the placement is saved either way, and before the
// base class hides the dialog.
void TfrmFrameTextSearch::done(int r) {
    ptAppFun::SaveFormPlacement(this);
    TTextSearchDialog::done(r);
}
