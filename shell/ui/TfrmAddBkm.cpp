/*
 * Asks for the name of a new bookmark, offering the selected node's text, and adds it to the
 * bookmark list the main window shares through ShellState. The node itself is read from
 * UGlVar::TreeRec, once for the offered name and again when the bookmark is added.
 * Bookmarks::AddBookMark decides whether the name will do, and its answer decides whether the
 * dialog closes.
 */
#include "shell/ui/TfrmAddBkm.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/DialogParts.h"
#include "platform/ui/Ui.h"
#include "shell/Bookmarks.h"
#include "shell/ui/ShellHelp.h"
#include "shell/ui/ShellState.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAddBkm::TfrmAddBkm(ShellState& shell) : TPlacedDialog(shell.window, TRestored::PlaceOnly), shell_(shell) {
    setObjectName(QStringLiteral("frmAddBkm"));
    setWindowTitle(QStringLiteral("Добавить закладку"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Название закладки"), this));
    edBookMark = new QLineEdit(UGlVar::TreeRec.SelNodeText, this);
    edBookMark->setObjectName(QStringLiteral("edBookMark"));
    edBookMark->setMinimumWidth(380);
    layout->addWidget(edBookMark);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAddBookMark = DialogParts::AddButton(this, buttons, "btnAddBookMark", QStringLiteral("Добавить"));
    btnClose = DialogParts::AddButton(this, buttons, "btnClose", QStringLiteral("Закрыть"));
    layout->addLayout(buttons);
    connect(btnAddBookMark, &QPushButton::clicked, this, &TfrmAddBkm::btnAddBookMarkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAddBkm::btnAddBookMarkClick() {
    switch (Bookmarks::AddBookMark(shell_.SlBookMark, edBookMark->text(), UGlVar::TreeRec.SelNodeText,
                                   UGlVar::TreeRec.SelNodeNodeID)) {
    case Bookmarks::AddResult::EmptyName:
        return;
    case Bookmarks::AddResult::Duplicate:
        platform::ui::showMessage(QStringLiteral("Закладка с таким именем уже есть в списке!"));
        edBookMark->setFocus();
        return;
    case Bookmarks::AddResult::Added:
        // AddBookMark has changed only the list in memory; this callback is what gets it written.
        // It may be unset.
        if (shell_.bookmarksChanged)
            shell_.bookmarksChanged();
        accept();
        return;
    }
}

void TfrmAddBkm::keyPressEvent(QKeyEvent* e) {
    // Enter is kept from QDialog, which would click its default button: it adds from the name
    // field, cancels on the close button and elsewhere moves the focus on.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == edBookMark)
            btnAddBookMarkClick();
        else if (focusWidget() == btnClose)
            reject();
        else
            focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_F1) {
        KordoShell::ShowHelp(KordoShell::BookmarkHelpContext);
        return;
    }
    QDialog::keyPressEvent(e);
}
