/*
 * Lets the user pick or delete one entry of an input history. The constructor copies the history's
 * strings into the list widget, and from then on row i of the widget stands for entry i of the
 * history, which deletion relies on. Enter and a double click both end in TakeSelected, which
 * hands the text over through the shared UGlVar::SprRec.SelValue; Escape closes without touching
 * that value.
 */
#include "tariff/ui/register/TfrmShowList.h"

#include "foundation/UGlVar.h"
#include "foundation/ui/NamedControl.h"
#include "platform/ui/Ui.h"
#include "tariff/ui/FormKeys.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ShowList {
QString slId;
}

namespace {
const QString NothingSelected = QStringLiteral("Не выбран ни один элемент списка!");
}

TfrmShowList::TfrmShowList(ReestrTC::THistory& history, QWidget* parent)
    : TPlacedDialog(parent), history_(history) {
    setObjectName(QStringLiteral("frmShowList"));
    setWindowTitle(QStringLiteral("Список"));
    resize(400, 300);
    ShowList::slId = QString::fromLatin1(history.spec().listName);

    lbxList = named<QListWidget>(this, "lbxList");
    lbxList->addItems(history.sl.ToQStringList());
    connect(lbxList, &QListWidget::itemDoubleClicked, this, [this] { TakeSelected(); });
    // The list opens with its first entry highlighted and selected, so that Enter takes it and
    // the arrow keys move on from it.
    if (lbxList->count() > 0)
        lbxList->setCurrentRow(0);

    btnDelItem = named<QPushButton>(this, "btnDelItem", QStringLiteral(" Удалить элемент из списка"));
    // Keeps the button from becoming the dialog's default one, which Enter would press.
    btnDelItem->setAutoDefault(false);
    connect(btnDelItem, &QPushButton::clicked, this, [this] { btnDelItemClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbxList, 1);
    layout->addWidget(btnDelItem);

    WatchKeysFirst(this);
}

int TfrmShowList::selectedIndex() const {
    const QList<QListWidgetItem*> selected = lbxList->selectedItems();
    return selected.isEmpty() ? -1 : lbxList->row(selected.first());
}

void TfrmShowList::TakeSelected() {
    const int i = selectedIndex();
    if (i < 0) {
        platform::ui::showMessage(NothingSelected);
        return;
    }
    // Set before done(), so the text is in place when the caller sees mrChosen.
    UGlVar::SprRec.SelValue = lbxList->item(i)->text();
    done(mrChosen);
}

// Removes the entry from both the history and the widget under the same index. After deleting row
// 2 of three, two rows remain and min(2, 1) selects row 1.
void TfrmShowList::btnDelItemClick() {
    const int i = selectedIndex();
    if (i < 0) {
        platform::ui::showMessage(NothingSelected);
        return;
    }
    if (i < history_.sl.Count())
        history_.sl.Delete(i);
    // takeItem only detaches the item and passes its ownership on, hence the delete.
    delete lbxList->takeItem(i);
    // The entry that takes its place is the highlighted and selected one.
    if (lbxList->count() > 0)
        lbxList->setCurrentRow(std::min(i, lbxList->count() - 1), QItemSelectionModel::ClearAndSelect);
}

bool TfrmShowList::eventFilter(QObject* watched, QEvent* event) {
    switch (FormKeyOf(event)) {
    case TFormKey::Enter:
        TakeSelected();
        return true;
    case TFormKey::Escape:
        done(mrClose);
        return true;
    case TFormKey::Other:
        break;
    }
    return TPlacedDialog::eventFilter(watched, event);
}
