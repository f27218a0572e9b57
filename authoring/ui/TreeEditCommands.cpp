/*
 * Carries out the editing commands on the holder list and brings the data derived from it back
 * into line. A command takes the selected line from the global TreeRec and calls a HolderEdit
 * function. If lines changed, it corrects the section bounds and then calls rebuildAndShow, which
 * renews the index lists, clears the old selection data and redraws the tree. The node dialog gets
 * its mode and hands back its fields through globals. Loading replaces the whole list and ends in
 * the same rebuild.
 */
#include "authoring/ui/TreeEditCommands.h"

#include "authoring/HolderFiles.h"
#include "authoring/ui/TfrmNodeTool.h"
#include "foundation/KordoFun.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "platform/ui/Ui.h"

#include <QDir>

using platform::ui::showMessage;

namespace {

const QString Done = QStringLiteral("Готово!");

} // namespace

TreeEditCommands::TreeEditCommands(std::shared_ptr<const MainWindowServices> services)
    : services_(std::move(services)) {}

// Copying and pasting both start from the same SlCopyNode and TreeRec, which is how a paste finds
// what was copied before. SlCopyNode is dereferenced here, so it must be set.
HolderEdit::CopyBuffer TreeEditCommands::buffer() const {
    return {*tree().SlCopyNode, UGlVar::TreeRec};
}

// ---------------------------------------------------------------------------------------------
// The main window's methods

int TreeEditCommands::DeleteNode(int HolderNo, int Level) {
    const int n = HolderEdit::DeleteNode(holder(), HolderNo, Level);
    if (n > 0)
        linesChanged(HolderNo, -n);
    return n;
}

int TreeEditCommands::AddNode(int HolderNo, int Level, int Kind, const QString& FileName,
                              const QString& KodTNVED, const QString& KodDEI, int NodeID,
                              const QString& NodeText) {
    const int res =
        HolderEdit::AddNode(holder(), HolderNo, Level, Kind, FileName, KodTNVED, KodDEI, NodeID, NodeText);
    // 0 means success here, unlike in DeleteNode, where the result is the number of lines removed.
    if (res == 0)
        linesChanged(HolderNo, 1);
    return res;
}

bool TreeEditCommands::EditNode(int HolderNo, int Level, int Kind, const QString& FileName,
                                const QString& KodTNVED, const QString& KodDEI, int NodeID,
                                const QString& Text) {
    // An edit keeps the number of lines, so the section bounds need no shift and a rebuild is
    // enough.
    if (HolderEdit::EditNode(holder(), HolderNo, Level, Kind, FileName, KodTNVED, KodDEI, NodeID, Text)) {
        rebuildAndShow(HolderNo);
        return true;
    }
    showMessage(QStringLiteral(
        "Error EditNode(HolderNo,Level,Kind: integer; FileName,KodTNVED,Text:string): boolean"));
    return false;
}

// Nothing is rebuilt, since a cut (aCopy false) removes its source lines only at the paste, which
// reports them as Deleted.
int TreeEditCommands::CopyNode(int HolderNo, int Level, bool aCopy) {
    return HolderEdit::CopyNode(holder(), buffer(), HolderNo, Level, aCopy);
}

int TreeEditCommands::PasteNodeAsChild(int HolderNo) {
    return paste(HolderNo, true);
}

int TreeEditCommands::PasteNode(int HolderNo) {
    return paste(HolderNo, false);
}

// The outcomes that return 0 leave before the bounds are touched. PastedSourceKept goes on like a
// normal paste, because lines were inserted even though the cut source stayed.
int TreeEditCommands::paste(int HolderNo, bool asChild) {
    using HolderEdit::PasteOutcome;
    const HolderEdit::PasteResult r = HolderEdit::PasteNode(holder(), buffer(), HolderNo, asChild);
    switch (r.Outcome) {
    case PasteOutcome::NothingHeld:
        return 0;
    case PasteOutcome::BadTarget:
    case PasteOutcome::IntoOwnSubtree:
        showMessage(QStringLiteral("Ошибка при вставке узла!"));
        return 0;
    case PasteOutcome::PastedSourceKept:
        showMessage(QStringLiteral("Вырезанный узел уже не стоит на прежнем месте: вставлена копия, "
                                   "прежние строки не удалены!"));
        break;
    case PasteOutcome::Pasted:
        break;
    }
    // A cut moves the bounds twice: with 3 lines, by +3 at InsertedAt and then by -3 at DeletedAt.
    // A plain copy needs only the first shift.
    HolderEdit::ShiftSectionBounds(r.InsertedAt, r.Inserted);
    if (r.Deleted > 0)
        HolderEdit::ShiftSectionBounds(r.DeletedAt, -r.Deleted);
    rebuildAndShow(r.FirstPasted);
    return r.Inserted;
}

// ---------------------------------------------------------------------------------------------
// Rebuilding after a change

void TreeEditCommands::linesChanged(int at, int count) {
    HolderEdit::ShiftSectionBounds(at, count);
    rebuildAndShow(count > 0 ? at : at - 1);
}

// The index lists are renewed before the redraw, and the selection data is cleared because its
// line numbers belong to the old list. With newIndex, which maps old line numbers to new ones, the
// tree is redrawn in place if the hook exists; otherwise it is refreshed and then sent to goTo. A
// goTo outside the list redraws without choosing a line.
void TreeEditCommands::rebuildAndShow(int goTo, const std::function<int(int)>& newIndex) {
    const MainWindowTree& t = tree();
    HolderEdit::RebuildIndexLists(holder(), *t.SlLevel1, *t.SlIdx1);
    UGlVar::ClearTreeRecForSelNodeInfo();
    KordoFun::ClearNodeRec(UGlVar::NodeRec);
    const bool valid = goTo >= 0 && goTo < holder().Count();
    const int level = valid ? KordoFun::GetNodeLevel(holder()[goTo]) : 0;
    bool shown = false;
    if (newIndex && t.RedrawInPlace) {
        shown = t.RedrawInPlace(newIndex, valid ? goTo : -1, level);
    } else {
        if (t.Refresh)
            t.Refresh();
        shown = valid && t.GoToHolderLine && t.GoToHolderLine(goTo, level);
    }
    // Only a line that the view reports as shown becomes current; otherwise NodeRec stays cleared.
    if (shown)
        takeShownRowAsCurrent(goTo);
}

// Searches the painted rows by HolderNo, because a row's position is not its holder line number.
// Rows without a record are skipped, and Selected is set in the global copy, not in the row.
void TreeEditCommands::takeShownRowAsCurrent(int holderNo) {
    const TStringList* rows = tree().SlPaint;
    if (!rows)
        return;
    for (int i = 0; i < rows->Count(); ++i) {
        const KordoType::TNodeRec* r = KordoFun::NodeRecOf(*rows, i);
        if (!r || r->HolderNo != holderNo)
            continue;
        UGlVar::NodeRec = *r;
        UGlVar::NodeRec.Selected = true;
        UGlVar::TreeRec.SelNodeExpanded = r->Expanded;
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TreeEditCommands::runNodeDialog(UGlVar::TBuildMode mode) {
    UGlVar::BuildMode = mode;
    TfrmNodeTool dlg(services_->mainWindow,
                     {[this] { SaveWithoutBackup(); }, [this] { btnLoadSlHolderFromFileClick(); }});
    return dlg.exec() == QDialog::Accepted;
}

void TreeEditCommands::nodeDialogCommand(UGlVar::TBuildMode mode) {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!t.Selected)
        return;
    // A child goes right below the selected line, one level deeper; the other commands keep the
    // selected line's place and level.
    const bool child = mode == UGlVar::bmInsertChildNode;
    const int at = t.SelNodeHolderNo + (child ? 1 : 0);
    const int level = t.SelNodeLevel + (child ? 1 : 0);
    if (!runNodeDialog(mode))
        return;
    const KordoType::TNodeRec& e = UGlVar::EditNodeRec;
    if (mode == UGlVar::bmEdit)
        EditNode(at, level, e.Kind, e.FileName, e.KodTNVED, e.KodDEI, e.NodeID, e.Text);
    else
        AddNode(at, level, e.Kind, e.FileName, e.KodTNVED, e.KodDEI, e.NodeID, e.Text);
    if (!child)
        showMessage(Done);
}

void TreeEditCommands::btnAddNodeClick() {
    nodeDialogCommand(UGlVar::bmInsertNode);
}

void TreeEditCommands::btnAddChildNodeClick() {
    nodeDialogCommand(UGlVar::bmInsertChildNode);
}

void TreeEditCommands::SpeedButton12Click() {
    nodeDialogCommand(UGlVar::bmEdit);
}

void TreeEditCommands::btnDelNodeClick() {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!t.Selected)
        return;
    int n = 0;
    {
        platform::ui::WaitCursorScope wait;
        // The arguments are passed by value, so the clearing of TreeRec during the rebuild does
        // not affect them.
        n = DeleteNode(t.SelNodeHolderNo, t.SelNodeLevel);
    }
    showMessage(QStringLiteral("Удалено - ") + QString::number(n) + QStringLiteral(" узлов"));
}

void TreeEditCommands::SpeedButton9Click() {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!t.Selected)
        return;
    const int n = CopyNode(t.SelNodeHolderNo, t.SelNodeLevel, true);
    showMessage(QStringLiteral("Скопировано - ") + QString::number(n) + QStringLiteral(" элементов"));
}

void TreeEditCommands::SpeedButton11Click() {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!t.Selected)
        return;
    const int n = CopyNode(t.SelNodeHolderNo, t.SelNodeLevel, false);
    showMessage(QStringLiteral("Скопировано - ") + QString::number(n) + QStringLiteral(" элементов"));
}

void TreeEditCommands::SpeedButton10Click() {
    int n = 0;
    {
        platform::ui::WaitCursorScope wait;
        // Without a selection the paste still runs, with -1 as the target, and its outcome decides
        // what is reported.
        n = PasteNodeAsChild(UGlVar::TreeRec.Selected ? UGlVar::TreeRec.SelNodeHolderNo : -1);
    }
    showMessage(QStringLiteral("Вставлено - ") + QString::number(n) + QStringLiteral("элементов"));
}

void TreeEditCommands::SpeedButton16Click() {
    int n = 0;
    {
        platform::ui::WaitCursorScope wait;
        n = PasteNode(UGlVar::TreeRec.Selected ? UGlVar::TreeRec.SelNodeHolderNo : -1);
    }
    showMessage(QStringLiteral("Вставлено - ") + QString::number(n) + QStringLiteral("элементов"));
}

void TreeEditCommands::moveSelected(bool up) {
    if (!UGlVar::TreeRec.Selected)
        return;
    using HolderEdit::MoveOutcome;
    const HolderEdit::MoveResult r = HolderEdit::MoveNode(holder(), UGlVar::TreeRec.SelNodeHolderNo, up);
    switch (r.Outcome) {
    case MoveOutcome::Moved:
        // A move keeps the number of lines, so the bounds are adjusted from the move result
        // instead of being shifted by a count.
        HolderEdit::MoveSectionBounds(r);
        rebuildAndShow(r.MovedTo, [&r](int i) { return HolderEdit::IndexAfterMove(r, i); });
        return;
    case MoveOutcome::AtFirst:
        showStatus(QStringLiteral("Узел уже первый среди узлов своей папки: выше перемещать некуда"));
        return;
    case MoveOutcome::AtLast:
        showStatus(QStringLiteral("Узел уже последний среди узлов своей папки: ниже перемещать некуда"));
        return;
    case MoveOutcome::BadIndex:
        return;
    }
}

void TreeEditCommands::showStatus(const QString& text) const {
    if (tree().ShowStatus)
        tree().ShowStatus(text);
}

void TreeEditCommands::SpeedButton5Click() {
    moveSelected(true);
}

void TreeEditCommands::SpeedButton6Click() {
    moveSelected(false);
}

void TreeEditCommands::SpeedButton13Click() {
    // The time is read once, so that hour, minute and second belong together; separate reads
    // around 11:00:00 could join hour 10 with minute 0.
    const QTime now = platform::ui::clock().now().time();
    const QString backup =
        UComVar::ProgramFile(HolderEdit::BackupFileName(now.hour(), now.minute(), now.second()));
    QString error;
    if (!HolderFiles::SaveListWithBackup(UComVar::ProgramFile(HolderFiles::KordoSlf), backup, holder(),
                                         &error))
        showMessage(error);
}

void TreeEditCommands::btnLoadSlHolderFromFileClick() {
    loadInto(UComVar::ProgramFile(HolderFiles::KordoSlf));
}

void TreeEditCommands::SpeedButton14Click() {
    // The index lists follow the holder list as it is now, whatever changed it.
    rebuildAndShow(-1);
}

void TreeEditCommands::SaveWithoutBackup() {
    saveTo(UComVar::ProgramFile(HolderFiles::KordoSlf));
}

// Uses the current directory of the process, which need not be the program folder. Saving and
// loading here have separate file name constants.
void TreeEditCommands::SaveSlHolderToCurrentFolder() {
    saveTo(QDir::current().filePath(HolderFiles::DebugListOut));
}

void TreeEditCommands::LoadSlHolderFromCurrentFolder() {
    loadInto(QDir::current().filePath(HolderFiles::DebugListIn));
}

void TreeEditCommands::saveTo(const QString& path) {
    QString error;
    if (!HolderFiles::SaveList(path, holder(), &error))
        showMessage(error);
}

void TreeEditCommands::loadInto(const QString& path) {
    // Reading into a local list keeps the holder list intact when the read fails. The move then
    // replaces the content of the same object, so pointers to the holder list stay valid.
    TStringList read;
    const HolderFiles::ReadResult r = HolderFiles::LoadList(path, read);
    if (r != HolderFiles::ReadResult::Read) {
        showMessage(HolderFiles::ReadFailureMessage(r, path));
        return;
    }
    holder() = std::move(read);
    rebuildAndShow(-1);
}
