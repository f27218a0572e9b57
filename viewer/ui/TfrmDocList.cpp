/*
 * Lists the open extra windows and lets the user raise one, close one or close them all. The hub
 * supplies the lines once, at construction; slFrames keeps them whole, and the list box shows
 * their titles in the same order. A row number therefore leads to a line, the line to a window
 * name, and the name, through the hub, to the window. A window closed elsewhere in the meantime is
 * noticed only at that last lookup.
 */
#include "viewer/ui/TfrmDocList.h"

#include "foundation/ui/DialogParts.h"
#include "foundation/ui/NamedControl.h"
#include "platform/ui/Ui.h"
#include "viewer/ui/TfrViewFrame.h"
#include "viewer/ui/ViewerHub.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kNoSelection = QStringLiteral("Не выбран никакой документ!");
const QString kNoWindow = QStringLiteral("Не обнаружено окно с указанным вами документом!");

// Only the first "=" separates, so a title may contain more of them: "FrameViewForm2=A=B" gives
// "A=B". A line without "=" is returned whole.
QString titlePart(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.mid(eq + 1);
}
} // namespace

TfrmDocList::TfrmDocList(ViewerHub& hub, QWidget* owner) : TPlacedDialog(owner), hub_(hub) {
    setObjectName(QStringLiteral("frmDocList"));
    setWindowTitle(QStringLiteral("Список открытых документов"));
    auto* layout = new QVBoxLayout(this);
    lbxDocList = named<QListWidget>(this, "lbxDocList");
    layout->addWidget(lbxDocList, 1);
    mmInfo = named<QPlainTextEdit>(this, "mmInfo");
    mmInfo->setReadOnly(true);
    mmInfo->setMaximumHeight(80);
    layout->addWidget(mmInfo);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text) {
        return DialogParts::AddButton(this, buttons, name, text, DialogParts::ReturnKey::ClicksWhenFocused);
    };
    btnGoToDoc = button("btnGoToDoc", QStringLiteral("Перейти"));
    btnCloseSel = button("btnCloseSel", QStringLiteral("Закрыть выбранный"));
    btnCloseAll = button("btnCloseAll", QStringLiteral("Закрыть всё"));
    btnClose = button("btnClose", QStringLiteral("Закрыть"));
    layout->addLayout(buttons);
    // Bound to the selection and not to a mouse click, so moving through the list by keyboard
    // updates the info box too.
    connect(lbxDocList, &QListWidget::itemSelectionChanged, this, [this] { lbxDocListClick(); });
    connect(lbxDocList, &QListWidget::itemDoubleClicked, this, [this] { btnGoToDocClick(); });
    connect(btnGoToDoc, &QPushButton::clicked, this, &TfrmDocList::btnGoToDocClick);
    connect(btnCloseSel, &QPushButton::clicked, this, &TfrmDocList::btnCloseSelClick);
    connect(btnCloseAll, &QPushButton::clicked, this, &TfrmDocList::btnCloseAllClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Splitting an empty string would give one empty line, and with it a blank row, hence the
    // test.
    const QString list = hub.GetListOfOpenFrames();
    if (!list.isEmpty())
        slFrames = list.split(QStringLiteral("\r\n"));
    fillList();
}

TfrmDocList::~TfrmDocList() = default;

void TfrmDocList::fillList() {
    lbxDocList->clear();
    // No line may be skipped or reordered here, because the row number is used as an index into
    // slFrames.
    for (const QString& l : slFrames)
        lbxDocList->addItem(titlePart(l));
}

int TfrmDocList::selectedRow() const {
    // The current row alone is no choice: the list makes its first row current when it gets
    // the focus.
    const QListWidgetItem* item = lbxDocList->currentItem();
    return item && item->isSelected() ? lbxDocList->row(item) : -1;
}

QString TfrmDocList::selectedName() const {
    // An empty name is how the callers learn that nothing is selected.
    const int row = selectedRow();
    if (row < 0 || row >= slFrames.size())
        return {};
    const QString& line = slFrames.at(row);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

void TfrmDocList::lbxDocListClick() {
    const int row = selectedRow();
    // Without a selection the info box is emptied.
    mmInfo->setPlainText(row >= 0 && row < slFrames.size() ? titlePart(slFrames.at(row)) : QString());
}

void TfrmDocList::btnGoToDocClick() {
    const QString name = selectedName();
    if (name.isEmpty()) {
        platform::ui::showMessage(kNoSelection);
    } else if (TFrameViewForm* f = hub_.GetFormFrameViewByName(name)) {
        f->raise();
    } else {
        platform::ui::showMessage(kNoWindow);
    }
    // Reached on each path, so the dialog closes after a message as well as after raising the
    // window; closing a selected window keeps it open instead.
    accept();
}

void TfrmDocList::btnCloseSelClick() {
    const QString name = selectedName();
    if (name.isEmpty()) {
        platform::ui::showMessage(kNoSelection);
        return;
    }
    // The dialog holds names and no pointers, since an extra window frees itself on closing; each
    // use looks the window up again.
    TFrameViewForm* f = hub_.GetFormFrameViewByName(name);
    if (!f) {
        platform::ui::showMessage(kNoWindow);
        return;
    }
    f->close();
    // The line goes before the list is rebuilt, because fillList clears the selection that
    // selectedRow reads.
    slFrames.removeAt(selectedRow());
    fillList();
}

void TfrmDocList::btnCloseAllClick() {
    hub_.CloseAllOpenFrames();
    slFrames.clear();
    lbxDocList->clear();
    accept();
}
