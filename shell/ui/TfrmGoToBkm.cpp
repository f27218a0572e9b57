/*
 * Lists the names of the bookmarks and goes to, deletes or clears them. The names come from
 * shell_.SlBookMark once, in the constructor; afterwards the list box and the string list are
 * changed side by side, and a row finds its bookmark by name, not by position. Going to one runs
 * from name to node identifier, to holder line, to GoToHolderLine; a failure at the later steps is
 * told and leaves the dialog open.
 */
#include "shell/ui/TfrmGoToBkm.h"

#include "foundation/KordoFun.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/ui/DialogParts.h"
#include "platform/ui/Ui.h"
#include "shell/Bookmarks.h"
#include "shell/ui/ShellHelp.h"
#include "shell/ui/ShellState.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGoToBkm::TfrmGoToBkm(ShellState& shell) : TPlacedDialog(shell.window), shell_(shell) {
    setObjectName(QStringLiteral("frmGoToBkm"));
    setWindowTitle(QStringLiteral("Список закладок"));
    resize(480, 360);
    auto* layout = new QHBoxLayout(this);
    lbxBookMark = new QListWidget(this);
    lbxBookMark->setObjectName(QStringLiteral("lbxBookMark"));
    lbxBookMark->addItems(Bookmarks::BookMarkNames(shell_.SlBookMark));
    layout->addWidget(lbxBookMark, 1);
    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const char* name, const QString& text) {
        return DialogParts::AddButton(this, buttons, name, text);
    };
    btnGotoBookMark = button("btnGotoBookMark", QStringLiteral("Перейти"));
    btnDeleteBookMark = button("btnDeleteBookMark", QStringLiteral("Удалить"));
    btnClearAll = button("btnClearAll", QStringLiteral("Удалить всё"));
    buttons->addStretch();
    btnClose = button("btnClose", QStringLiteral("Закрыть"));
    layout->addLayout(buttons);
    connect(btnGotoBookMark, &QPushButton::clicked, this, &TfrmGoToBkm::btnGotoBookMarkClick);
    connect(lbxBookMark, &QListWidget::itemDoubleClicked, this, [this] { btnGotoBookMarkClick(); });
    connect(btnDeleteBookMark, &QPushButton::clicked, this, &TfrmGoToBkm::btnDeleteBookMarkClick);
    connect(btnClearAll, &QPushButton::clicked, this, &TfrmGoToBkm::btnClearAllClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGoToBkm::btnGotoBookMarkClick() {
    QListWidgetItem* item = lbxBookMark->currentItem();
    if (!item)
        return;
    // The name is the key, so a bookmark no longer in the list ends the command without a message.
    const int line = shell_.SlBookMark.IndexOfName(item->text());
    if (line < 0)
        return;
    int nodeID = 0;
    if (!Bookmarks::BookMarkNodeID(shell_.SlBookMark[line], nodeID)) {
        platform::ui::showMessage(QStringLiteral("Произошла ошибка при поиске закладки!"));
        return;
    }
    const int holderNo = shell_.Tree.FindHolderNoByNodeIDInSlHolder(nodeID);
    KordoType::TNodeRec r;
    // Filled only when the node was found, for the level that GoToHolderLine takes.
    if (holderNo >= 0)
        KordoFun::PrepareSlHolderString(shell_.Tree.SlHolder[holderNo], r);
    if (holderNo < 0 || !shell_.GoToHolderLine(holderNo, r.Level)) {
        platform::ui::showMessage(QStringLiteral("Раздел или документ соответствующий закладке не найден!"));
        return;
    }
    // The dialog closes first; then the node just selected goes into the history, and the
    // commands' state is set after that, since the history buttons depend on the list's length.
    accept();
    shell_.addToHistory();
    shell_.treeChanged();
}

void TfrmGoToBkm::btnDeleteBookMarkClick() {
    QListWidgetItem* item = lbxBookMark->currentItem();
    if (!item)
        return;
    // The row goes even when the bookmark was not in the string list; the callback runs only when
    // something was deleted there.
    if (Bookmarks::DeleteBookMark(shell_.SlBookMark, item->text()) && shell_.bookmarksChanged)
        shell_.bookmarksChanged();
    // takeItem only releases the item, so it has to be deleted here.
    delete lbxBookMark->takeItem(lbxBookMark->row(item));
}

void TfrmGoToBkm::btnClearAllClick() {
    lbxBookMark->clear();
    shell_.SlBookMark.Clear();
    if (shell_.bookmarksChanged)
        shell_.bookmarksChanged();
}

void TfrmGoToBkm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && focusWidget() == lbxBookMark) {
        btnDeleteBookMarkClick();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter presses the focused button; from the list it only moves the focus on and does not
        // go to the bookmark.
        if (!DialogParts::ClickFocusedButton(this))
            focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_F1) {
        KordoShell::ShowHelp(KordoShell::BookmarkHelpContext);
        return;
    }
    QDialog::keyPressEvent(e);
}
