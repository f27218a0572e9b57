/*
 * Runs a window over the goods codes kept in shell_.Tree.slSearchKod: a code typed in the field or
 * double-clicked in the list is looked up in the tree, and rows can be removed singly or all at
 * once. The tree's list is the master and the widget holds a copy, so the delete and clear
 * handlers write their change back and then call SearchKodChanged. Both ways of searching meet in
 * SearchKod, which closes the window on success. Enter, paste and copy are caught by an event
 * filter on the two child widgets.
 */
#include "shell/ui/TfrmSearchKodHistory.h"

#include "foundation/ptStrFun.h"
#include "foundation/ui/LazyStandardIcon.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ui/Ui.h"
#include "shell/ui/ShellState.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using platform::ui::showMessage;

TfrmSearchKodHistory::TfrmSearchKodHistory(ShellState& shell)
    : QWidget(shell.window, Qt::Window), shell_(shell) {
    setObjectName(QStringLiteral("frmSearchKodHistory"));
    setWindowTitle(QStringLiteral("История поиска кодов ТНВЭД"));
    setMinimumWidth(375);
    resize(400, 420);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    edSrchKod = new QLineEdit(this);
    edSrchKod->setObjectName(QStringLiteral("edSrchKod"));
    edSrchKod->setMaxLength(10);
    // The pattern also matches an empty text, so the field can be cleared. The validator checks
    // what the user enters, not what setText puts in, which is why the paste branch of eventFilter
    // strips the text itself.
    edSrchKod->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    auto button = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(LazyStandardIcon(style(), icon));
        return b;
    };
    btnSearch = button("btnSearch", QStringLiteral("Перейти к указанному коду в дереве ТНВЭД"),
                       QStyle::SP_ArrowRight);
    btnDeleteItem = button("btnDeleteItem", QStringLiteral("Удалить выбранный элемент списка истории"),
                           QStyle::SP_TrashIcon);
    btnClear = button("btnClear", QStringLiteral("Очистить список истории"), QStyle::SP_DialogResetButton);
    top->addWidget(edSrchKod, 1);
    top->addWidget(btnSearch);
    top->addWidget(btnDeleteItem);
    top->addWidget(btnClear);
    layout->addLayout(top);
    lbxSearchKodHistory = new QListWidget(this);
    lbxSearchKodHistory->setObjectName(QStringLiteral("lbxSearchKodHistory"));
    lbxSearchKodHistory->setViewMode(QListView::ListMode);
    lbxSearchKodHistory->setFlow(QListView::TopToBottom);
    lbxSearchKodHistory->setWrapping(true); // codes flow into columns
    lbxSearchKodHistory->setResizeMode(QListView::Adjust);
    layout->addWidget(lbxSearchKodHistory, 1);

    connect(btnSearch, &QPushButton::clicked, this, &TfrmSearchKodHistory::btnSearchClick);
    connect(btnDeleteItem, &QPushButton::clicked, this, &TfrmSearchKodHistory::btnDeleteItemClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSearchKodHistory::btnClearClick);
    connect(lbxSearchKodHistory, &QListWidget::itemDoubleClicked, this, [this] { ListDblClick(); });
    // Keys go to the focused child first and reach the window's keyPressEvent only if the child
    // leaves them, so Enter, paste and copy have to be caught here.
    edSrchKod->installEventFilter(this);
    lbxSearchKodHistory->installEventFilter(this);
    ReloadList();
}

void TfrmSearchKodHistory::ReloadList() {
    lbxSearchKodHistory->clear();
    lbxSearchKodHistory->addItems(shell_.Tree.slSearchKod.ToQStringList());
}

// The digits-only text serves just to reject input without a digit; kod itself goes to the tree as
// it was given. An exception from the search ends in a message and false, and the window stays
// open.
bool TfrmSearchKodHistory::SearchKod(const QString& kod) {
    platform::ui::WaitCursorScope wait;
    if (ptStrFun::LeaveOnlyDigitsInString(kod).isEmpty()) {
        showMessage(QStringLiteral("Не указан код ТНВЭД!"));
        return false;
    }
    try {
        const bool found = shell_.Tree.FindKodTNVED10FromTree(kod, true);
        // Runs whether or not the code was found, and before the window closes.
        shell_.treeChanged();
        if (found)
            close();
        return found;
    } catch (const std::exception&) {
        showMessage(QStringLiteral("Произошла ошибка при поиске кода ТНВЭД!"));
        return false;
    }
}

void TfrmSearchKodHistory::btnSearchClick() {
    SearchKod(edSrchKod->text());
}

void TfrmSearchKodHistory::ListDblClick() {
    if (lbxSearchKodHistory->count() == 0) {
        showMessage(QStringLiteral("Список истории поисков кода ТНВЭД пуст!"));
        return;
    }
    QListWidgetItem* item = lbxSearchKodHistory->currentItem();
    // In Qt an item can be current without being selected, so both are checked before its text is
    // used.
    if (!item || !item->isSelected()) {
        showMessage(QStringLiteral("Не выбран код для посика из списка истории поисков кода ТНВЭД!"));
        return;
    }
    SearchKod(item->text());
}

void TfrmSearchKodHistory::btnDeleteItemClick() {
    if (lbxSearchKodHistory->count() == 0) {
        showMessage(QStringLiteral("Список истории поисков кода ТНВЭД пуст!"));
        return;
    }
    QListWidgetItem* item = lbxSearchKodHistory->currentItem();
    if (!item || !item->isSelected()) {
        showMessage(QStringLiteral("Не выбран код из списка истории поисков кода ТНВЭД!"));
        return;
    }
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete lbxSearchKodHistory->takeItem(lbxSearchKodHistory->row(item));
    // The codes are rebuilt from the remaining rows instead of being removed by text: the order is
    // kept, and if a code stands twice only the chosen row goes.
    TStringList codes;
    for (int i = 0; i < lbxSearchKodHistory->count(); ++i)
        codes.Add(lbxSearchKodHistory->item(i)->text());
    shell_.Tree.slSearchKod = codes;
    shell_.Tree.SearchKodChanged();
}

void TfrmSearchKodHistory::btnClearClick() {
    platform::ui::YesNoOptions noByDefault;
    // With No as the default button, a hasty Enter keeps the history.
    noByDefault.defaultButton = platform::ui::YesNoOptions::Answer::No;
    noByDefault.icon = platform::ui::YesNoOptions::Icon::Warning;
    if (!platform::ui::messages().askYesNo(
            QStringLiteral("Вы уверены, что хотите очистить список\nистории поисков кодов ТНВЭД?"),
            QStringLiteral("КОРДО"), noByDefault))
        return;
    lbxSearchKodHistory->clear();
    shell_.Tree.slSearchKod.Clear();
    shell_.Tree.SearchKodChanged();
}

void TfrmSearchKodHistory::showEvent(QShowEvent* e) {
    // Picks up codes added to the tree's list while the window was hidden.
    ReloadList();
    ptAppFun::RestoreFormPlacement(this);
    // Must follow the restore, which may bring back a narrower size: 300 by 500 becomes 375 by
    // 500.
    if (width() < 375)
        resize(375, height());
    edSrchKod->setFocus();
    // The old code is selected so that typing replaces it.
    edSrchKod->selectAll();
    QWidget::showEvent(e);
}

// Escape and a successful search also end in close(), so the placement is saved for them too.
void TfrmSearchKodHistory::closeEvent(QCloseEvent* e) {
    ptAppFun::SaveFormPlacement(this);
    QWidget::closeEvent(e);
}

void TfrmSearchKodHistory::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Returning true consumes the key, so the child's own handling does not run.
bool TfrmSearchKodHistory::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == edSrchKod && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            btnSearchClick();
            return true;
        }
        // Replaces the whole field with the digits of the clipboard, at most ten: "8703 80 000 9"
        // becomes "8703800009", where the validator would refuse the spaces.
        if (watched == edSrchKod && k->matches(QKeySequence::Paste)) {
            edSrchKod->setText(ptStrFun::LeaveOnlyDigitsInString(QApplication::clipboard()->text()).left(10));
            return true;
        }
        // Copies the current row even if it is not selected; with no current row the key is still
        // consumed and the clipboard stays as it was.
        if (watched == lbxSearchKodHistory && k->matches(QKeySequence::Copy)) {
            if (QListWidgetItem* it = lbxSearchKodHistory->currentItem())
                QApplication::clipboard()->setText(it->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
