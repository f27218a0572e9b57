/*
 * Runs three kinds of search over the shell's tree: by goods code, by text and by numeric document
 * link. A code search moves the tree itself and closes the window on success, while the other two
 * pass their hits to showResults. That method keeps results_ and the list rows in the same order,
 * and selected() relies on this to turn the current row into a record for GoToSelected and
 * OpenSelectedDoc. UpdateActions must run after a change of the fields, the rows or the selection
 * to keep the buttons right. The window's place is carried from one showing to the next in
 * UGlVar::AppRec.
 */
#include "shell/ui/TfrmSearch.h"

#include "foundation/CtrlKeyState.h"
#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "foundation/ptStrFun.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ui/Ui.h"
#include "shell/KordoTree.h"
#include "shell/ui/ShellState.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using platform::ui::showMessage;

namespace {

// Collects the windows of the program shown while it lives.
class ShownWindows : public QObject {
public:
    // A filter on the application object sees the events of the widgets before they do, so the
    // watch should last no longer than the call it surrounds; the destructor ends it.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    // A window may be shown twice or destroyed during the watch. QPointer turns null for a
    // destroyed one, and the contains test drops repeats, so the result holds each living window
    // once.
    QList<QWidget*> windows() const {
        QList<QWidget*> alive;
        for (const QPointer<QWidget>& w : shown_)
            if (w && !alive.contains(w.data()))
                alive << w.data();
        return alive;
    }

protected:
    // Child widgets get Show events too, so only top-level windows are noted. The event is passed
    // on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                shown_ << w;
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QWidget>> shown_;
};

// Accepts only 0 to 9, not the digits of other scripts, and treats an empty string as no number.
// UpdateActions depends on the latter to keep the link button off for an empty field.
bool allDigits(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Adds the query to the drop-down unless SameText already finds it there. New entries go to the
// end, and the list lasts as long as the window.
void rememberText(QComboBox* combo) {
    const QString text = combo->currentText();
    for (int i = 0; i < combo->count(); ++i)
        if (SysUtils::SameText(combo->itemText(i), text))
            return;
    combo->addItem(text);
    combo->setCurrentText(text);
}

} // namespace

// Qt::Window makes this a separate window although it has a parent; without the flag it would be
// drawn inside the shell's window. The shell object is kept by reference and must outlive it.
TfrmSearch::TfrmSearch(ShellState& shell) : QWidget(shell.window, Qt::Window), shell_(shell) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Поиск"));
    resize(620, 520);
    const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);

    auto* grid = new QGridLayout;
    edSearchKod = new QLineEdit(this);
    edSearchKod->setObjectName(QStringLiteral("edSearchKod"));
    edSearchKod->setMaxLength(10);
    edSearchKod->setValidator(digits);
    edSearchString = new QComboBox(this);
    edSearchString->setObjectName(QStringLiteral("edSearchString"));
    edSearchString->setEditable(true);
    // Qt would otherwise insert typed text on Enter by itself. Entries are added by rememberText
    // instead, once a query has been accepted.
    edSearchString->setInsertPolicy(QComboBox::NoInsert);
    edSearchLink = new QComboBox(this);
    edSearchLink->setObjectName(QStringLiteral("edSearchLink"));
    edSearchLink->setEditable(true);
    edSearchLink->setInsertPolicy(QComboBox::NoInsert);
    edSearchLink->lineEdit()->setValidator(digits);
    ActBtnSearchKod = new QPushButton(QStringLiteral("Найти"), this);
    ActBtnSearchKod->setObjectName(QStringLiteral("ActBtnSearchKod"));
    ActBtnSearchKod->setToolTip(QStringLiteral("найти код ТНВЭД"));
    ActBtnSearchString = new QPushButton(QStringLiteral("Найти"), this);
    ActBtnSearchString->setObjectName(QStringLiteral("ActBtnSearchString"));
    ActBtnSearchString->setToolTip(QStringLiteral("найти строку"));
    ActBtnSearchLink = new QPushButton(QStringLiteral("Найти"), this);
    ActBtnSearchLink->setObjectName(QStringLiteral("ActBtnSearchLink"));
    grid->addWidget(new QLabel(QStringLiteral("Код ТНВЭД"), this), 0, 0);
    grid->addWidget(edSearchKod, 0, 1);
    grid->addWidget(ActBtnSearchKod, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Строка"), this), 1, 0);
    grid->addWidget(edSearchString, 1, 1);
    grid->addWidget(ActBtnSearchString, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ссылка"), this), 2, 0);
    grid->addWidget(edSearchLink, 2, 1);
    grid->addWidget(ActBtnSearchLink, 2, 2);

    cbxWholeWord = new QCheckBox(QStringLiteral("искать только целые слова"), this);
    cbxWholeWord->setObjectName(QStringLiteral("cbxWholeWord"));
    cbxSearchInTNVED = new QCheckBox(QStringLiteral("просматривать ТНВЭД при поиске строки"), this);
    cbxSearchInTNVED->setObjectName(QStringLiteral("cbxSearchInTNVED"));
    cbxDelDblStrings =
        new QCheckBox(QStringLiteral("не показывать одинаковые строки в результатах поиска"), this);
    cbxDelDblStrings->setObjectName(QStringLiteral("cbxDelDblStrings"));
    cbxDelDblStrings->setChecked(true);
    cbxOnlyMU = new QCheckBox(QStringLiteral("только МЮ"), this);
    cbxOnlyMU->setObjectName(QStringLiteral("cbxOnlyMU"));

    lbxSearch = new QListWidget(this);
    lbxSearch->setObjectName(QStringLiteral("lbxSearch"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(70);
    ActBtnGoToTree = new QPushButton(QStringLiteral("Перейти"), this);
    ActBtnGoToTree->setObjectName(QStringLiteral("ActBtnGoToTree"));
    ActBtnGoToTree->setToolTip(QStringLiteral("перейти к документу"));
    ActBtnOpenFindDoc = new QPushButton(QStringLiteral("Открыть"), this);
    ActBtnOpenFindDoc->setObjectName(QStringLiteral("ActBtnOpenFindDoc"));
    ActBtnOpenFindDoc->setToolTip(QStringLiteral("открыть документ"));
    StBar = new QLabel(this);
    StBar->setObjectName(QStringLiteral("StBar"));
    StBar->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    for (QCheckBox* c : {cbxWholeWord, cbxSearchInTNVED, cbxDelDblStrings, cbxOnlyMU})
        layout->addWidget(c);
    layout->addWidget(lbxSearch, 1);
    layout->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ActBtnGoToTree);
    buttons->addWidget(ActBtnOpenFindDoc);
    layout->addLayout(buttons);
    layout->addWidget(StBar);

    connect(ActBtnSearchKod, &QPushButton::clicked, this, &TfrmSearch::SearchKod);
    connect(ActBtnSearchString, &QPushButton::clicked, this, &TfrmSearch::SearchString);
    connect(ActBtnSearchLink, &QPushButton::clicked, this, &TfrmSearch::SearchLink);
    connect(ActBtnGoToTree, &QPushButton::clicked, this, [this] { GoToSelected(); });
    connect(ActBtnOpenFindDoc, &QPushButton::clicked, this, &TfrmSearch::OpenSelectedDoc);
    connect(lbxSearch, &QListWidget::itemDoubleClicked, this, [this] { GoToSelected(); });
    // The memo shows the full text of a clicked row, which may be too long for the list. Moving
    // through the rows by keyboard changes the buttons but not the memo.
    connect(lbxSearch, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { Memo1->setPlainText(it->text()); });
    connect(lbxSearch, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
    connect(edSearchKod, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    connect(edSearchString, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
    connect(edSearchLink, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
    // The filters give Enter a meaning of its own in each field. An editable combo box receives
    // the keys itself, as its inner line edit passes the focus to it, so the filter sits on the
    // combo box.
    edSearchKod->installEventFilter(this);
    edSearchString->installEventFilter(this);
    edSearchLink->installEventFilter(this);
    UpdateActions();
}

// The pointer leads into results_ and is void once a new search replaces it. The bounds test also
// covers the moments when the list and results_ are being refilled and differ in length, since
// clearing the list can trigger UpdateActions.
const KordoType::TNodeRec* TfrmSearch::selected() const {
    const int i = lbxSearch->currentRow();
    return i >= 0 && i < results_.size() ? &results_[i] : nullptr;
}

void TfrmSearch::UpdateActions() {
    ActBtnSearchKod->setEnabled(!SysUtils::Trim(edSearchKod->text()).isEmpty());
    ActBtnSearchString->setEnabled(!SysUtils::Trim(edSearchString->currentText()).isEmpty());
    ActBtnSearchLink->setEnabled(allDigits(SysUtils::Trim(edSearchLink->currentText())));
    const KordoType::TNodeRec* r = selected();
    ActBtnGoToTree->setEnabled(r != nullptr);
    // Going to the tree works for any hit, but opening needs a node whose kind is clicked to show
    // a document.
    ActBtnOpenFindDoc->setEnabled(r && KordoTree::GetNodeClickType(r->Kind) == KordoType::DocShow);
}

void TfrmSearch::showResults(const QVector<KordoType::TNodeRec>& nodes) {
    // The records are replaced before the rows, and the rows are added in the same order, so row i
    // stands for results_[i]. Sorting or filtering the list widget alone would break this link.
    results_ = nodes;
    lbxSearch->clear();
    for (const KordoType::TNodeRec& r : results_)
        lbxSearch->addItem(r.Text);
    StBar->setText(TreeSearch::FoundText(static_cast<int>(results_.size())));
    // Called directly because filling the list need not change the current row, and then no signal
    // would refresh the buttons.
    UpdateActions();
}

void TfrmSearch::SearchKod() {
    platform::ui::WaitCursorScope wait;
    // Other characters are dropped before the test, so a field without a single digit counts as
    // empty.
    const QString kod = ptStrFun::LeaveOnlyDigitsInString(edSearchKod->text());
    if (kod.isEmpty()) {
        showMessage(QStringLiteral("Не указан код ТНВЭД!"));
        return;
    }
    try {
        // The window closes only when the code was found; otherwise it stays for another try. The
        // shell is told about the tree in both cases.
        if (shell_.Tree.FindKodTNVED10FromTree(kod, true))
            close();
        shell_.treeChanged();
    } catch (const std::exception&) {
        showMessage(QStringLiteral("Ошибка при поиске кода ТНВЭД!"));
    }
}

void TfrmSearch::SearchString() {
    const QString pattern =
        TreeSearch::SearchPattern(edSearchString->currentText(), cbxWholeWord->isChecked());
    // Trimming serves this test alone: a blank query is refused, but the search below gets the
    // pattern with its spaces as SearchPattern built it.
    if (SysUtils::Trim(pattern).isEmpty())
        return;
    Memo1->clear();
    rememberText(edSearchString);
    // Old hits are removed before the search begins, because the progress callback lets the window
    // handle events meanwhile and a stale row could otherwise still be used.
    results_.clear();
    lbxSearch->clear();

    TreeSearch::TSearchOptions o;
    o.WholeWord = cbxWholeWord->isChecked();
    o.SearchInTnved = cbxSearchInTNVED->isChecked();
    o.DelDblStrings = cbxDelDblStrings->isChecked();
    o.OnlyMU = cbxOnlyMU->isChecked();

    QProgressDialog progress(QStringLiteral("Поиск..."), QStringLiteral("Отменить"), 0, 100, this);
    progress.setObjectName(QStringLiteral("SearchProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // Searches expected to finish within 300 ms show no progress window, which avoids a flicker.
    progress.setMinimumDuration(300);
    // With closing and resetting switched off, reaching the maximum does not hide the window or
    // restart it; it stays until the explicit close after the search.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const TreeSearch::TSearchResult r = TreeSearch::SearchStringInHolder(
        shell_.Tree.SlHolder, pattern, o, TreeSearch::TExcludedSections::FromGlobals(),
        [&progress](int done, int total) {
            // A range of 0 to 0 would turn the bar into a busy indicator, so a total of 0 is
            // raised to 1.
            progress.setMaximum(qMax(1, total));
            progress.setValue(done);
            // The search runs on this same thread, so a click on the cancel button is only noticed
            // if events are handled here. The answer false then reports the cancelling to the
            // search.
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.close();
    // The hits returned are displayed even after cancelling. The note about the interruption must
    // come after this call, since showResults writes the status text anew.
    showResults(r.Nodes);
    if (r.Cancelled)
        StBar->setText(StBar->text() + QStringLiteral(" (поиск прерван)"));
}

void TfrmSearch::SearchLink() {
    platform::ui::WaitCursorScope wait;
    const QString link = SysUtils::Trim(edSearchLink->currentText());
    // The button is already disabled for such text, but the method can also be called without it,
    // so the check is repeated.
    if (!allDigits(link)) {
        showMessage(QStringLiteral("Ссылка на документ должна состоять только из цифровых символов!"));
        return;
    }
    Memo1->clear();
    bool ok = false;
    // Digits alone do not guarantee an int: 99999999999 passes allDigits but exceeds 2147483647,
    // the conversion fails and the second message appears. Such a link is not remembered either.
    const int id = link.toInt(&ok);
    if (!ok) {
        showMessage(QStringLiteral("Не удалось распознать ссылку на документ!\r\nПоиск по ссылке на документ "
                                   "не может быть выполнен!"));
        return;
    }
    rememberText(edSearchLink);
    showResults(TreeSearch::SearchLinkInHolder(shell_.Tree.SlHolder, id));
}

bool TfrmSearch::GoToSelected() {
    const KordoType::TNodeRec* r = selected();
    if (!r)
        return false;
    platform::ui::WaitCursorScope wait;
    // A copy is taken because the pointer leads into results_, and the record should not depend on
    // that list while the shell moves.
    const KordoType::TNodeRec node = *r;
    if (!shell_.GoToHolderLine(node.HolderNo, node.Level)) {
        showMessage(QStringLiteral("Искомый документ не найден!"));
        return false;
    }
    // Reached only after the move succeeded, so a failed one leaves the window open with its hits
    // and adds nothing to the history.
    close();
    shell_.addToHistory();
    shell_.treeChanged();
    return true;
}

void TfrmSearch::OpenSelectedDoc() {
    const KordoType::TNodeRec* r = selected();
    if (!r || KordoTree::GetNodeClickType(r->Kind) != KordoType::DocShow)
        return;
    if (!shell_.hooks.ShowNodeFile)
        return;
    // The viewer's own place may be this window's: shown there, it would hide the results.
    ShownWindows shown;
    shell_.hooks.ShowNodeFile(r->FileName, KordoInput::CtrlKeyState());
    // The list is a snapshot taken after the hook returned. This window, hidden ones and modal
    // ones are left where they are.
    for (QWidget* w : shown.windows())
        if (w != this && w->isVisible() && !w->isModal())
            ptAppFun::PlaceFormBeside(w, this);
}

void TfrmSearch::showEvent(QShowEvent* e) {
    const UGlVar::TAppRec& a = UGlVar::AppRec;
    // A saved side below 100 is taken as no usable place, and the window keeps the size it has, at
    // first 620 by 520.
    if (a.SearchWidth >= 100 && a.SearchHeight >= 100) {
        // The order here is left, top, height, width: height comes before width.
        ptAppFun::PlaceFormOnScreen(this, {a.SearchLeft, a.SearchTop, a.SearchHeight, a.SearchWidth});
    }
    // A code field that already has the focus keeps it; otherwise the text field gets it.
    // Selecting the old query lets the first key typed replace it.
    if (edSearchKod->hasFocus()) {
        edSearchKod->selectAll();
    } else {
        edSearchString->setFocus();
        edSearchString->lineEdit()->selectAll();
    }
    QWidget::showEvent(e);
}

// Closing a window hides it, so Esc, the frame button and a successful jump all save the place
// here for the next showEvent.
void TfrmSearch::hideEvent(QHideEvent* e) {
    const ptAppFun::TFormPlace place = ptAppFun::FormPlaceOf(this);
    UGlVar::AppRec.SearchWidth = place.Width;
    UGlVar::AppRec.SearchHeight = place.Height;
    UGlVar::AppRec.SearchTop = place.Top;
    UGlVar::AppRec.SearchLeft = place.Left;
    QWidget::hideEvent(e);
}

// A plain QWidget does not react to Esc as a QDialog does, hence the explicit close.
void TfrmSearch::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TfrmSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // The last branch stands for edSearchLink without testing it. A further field given this
        // filter needs its own branch, or Enter in it would start the link search.
        QPushButton* b = watched == edSearchKod      ? ActBtnSearchKod
                         : watched == edSearchString ? ActBtnSearchString
                                                     : ActBtnSearchLink;
        if (b->isEnabled())
            b->click();
        // Enter is consumed even when the button is disabled, so the field does not act on it as
        // well.
        return true;
    }
    if (watched == edSearchKod && k->matches(QKeySequence::Paste)) {
        // The validator would refuse a pasted code with separators, so the digits are taken out
        // first: "8703 23 194 0" becomes 8703231940. At most ten are kept, and they replace the
        // whole field instead of going in at the cursor.
        edSearchKod->setText(ptStrFun::LeaveOnlyDigitsInString(QApplication::clipboard()->text()).left(10));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
