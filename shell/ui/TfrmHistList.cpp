/*
 * Shows the viewing history as a list, with a read-only field that holds the clicked entry's text
 * in full. Row i of lbxHistory stands for line i of shell_.SlHistory, from the constructor on:
 * entries are found by row number, so both lists must be cut together. Going to an entry and
 * deleting one first pass checkSelection, and a change is reported through historyChanged.
 */
#include "shell/ui/TfrmHistList.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/DialogParts.h"
#include "platform/ui/Ui.h"
#include "shell/ViewHistory.h"
#include "shell/ui/ShellState.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHistList::TfrmHistList(ShellState& shell) : TPlacedDialog(shell.window), shell_(shell) {
    setObjectName(QStringLiteral("frmHistList"));
    setWindowTitle(QStringLiteral("Список истории действий пользователя"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    lbxHistory = new QListWidget(this);
    lbxHistory->setObjectName(QStringLiteral("lbxHistory"));
    // One row for each line, even for equal texts: a node viewed twice can have two entries, and
    // only the row tells them apart.
    for (int i = 0; i < shell_.SlHistory.Count(); ++i)
        lbxHistory->addItem(ViewHistory::EntryText(shell_.SlHistory[i]));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    layout->addWidget(lbxHistory, 1);
    layout->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& text) {
        return DialogParts::AddButton(this, buttons, name, text);
    };
    Button2 = button("Button2", QStringLiteral("Перейти"));
    Button1 = button("Button1", QStringLiteral("Удалить"));
    Button4 = button("Button4", QStringLiteral("Удалить всё"));
    buttons->addStretch();
    Button3 = button("Button3", QStringLiteral("Закрыть"));
    layout->addLayout(buttons);
    connect(lbxHistory, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { Memo1->setPlainText(it->text()); });
    connect(lbxHistory, &QListWidget::itemDoubleClicked, this, [this] { GoToSelected(); });
    connect(Button2, &QPushButton::clicked, this, &TfrmHistList::GoToSelected);
    connect(Button1, &QPushButton::clicked, this, &TfrmHistList::DeleteSelected);
    connect(Button4, &QPushButton::clicked, this, &TfrmHistList::DeleteAll);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmHistList::checkSelection() {
    // A current row need not be a selected one, so both are checked; the message tells an empty
    // list from one with nothing chosen.
    if (lbxHistory->currentRow() >= 0 && lbxHistory->currentItem() && lbxHistory->currentItem()->isSelected())
        return true;
    platform::ui::showMessage(
        lbxHistory->count() == 0 ? QStringLiteral("Список истории действий пользователя пуст!")
                                 : QStringLiteral("Не выбран элемент списка истории действий пользователя!"));
    return false;
}

void TfrmHistList::GoToSelected() {
    if (!checkSelection())
        return;
    platform::ui::WaitCursorScope wait;
    const int i = lbxHistory->currentRow();
    // ViewHistory works on the list and gets the way to the tree as a callback. Only a move that
    // succeeded makes the entry the current one and closes the dialog; after a failure it stays
    // open.
    if (ViewHistory::MoveToEntry(shell_.SlHistory, i,
                                 [this](int id) { return shell_.MoveToHistoryItem(id); })) {
        UGlVar::HistCurrItemNo = i;
        accept();
    }
}

void TfrmHistList::DeleteSelected() {
    if (!checkSelection())
        return;
    const int i = lbxHistory->currentRow();
    // The same row goes from both lists, which keeps their numbering together.
    if (i < shell_.SlHistory.Count())
        shell_.SlHistory.Delete(i);
    delete lbxHistory->takeItem(i);
    if (shell_.historyChanged)
        shell_.historyChanged();
}

void TfrmHistList::DeleteAll() {
    lbxHistory->clear();
    shell_.SlHistory.Clear();
    if (shell_.historyChanged)
        shell_.historyChanged();
}
