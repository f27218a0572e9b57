#pragma once
// The main window's own commands beyond the tree: search, bookmarks, viewing history, the
// personal folder, settings, the updater, the change history and contacts windows, the
// clipboard link, and the copy-data commands of the sibling program.
//
// InstallShellCommands is called once while the main window is built, after the other
// subsystems' installers and before its start-up runs. It fills the services of the hook object,
// the hooks left empty, and wraps the goods-card, unit and calculator hooks that another
// subsystem provides with the rules the main window applies around them.

#include <QString>

class TfrmKordo;

namespace platform::ipc {
class CopyDataServer;
}

namespace KordoShell {

void InstallShellCommands(TfrmKordo& frm);

// The copy-data server of the main window (listening under "TfrmKordo"); null before install.
platform::ipc::CopyDataServer* CommandServer(TfrmKordo& frm);

// Shows holder line holderNo in the tree: clears the row marks, opens its ancestors, selects it,
// scrolls so that it shows near the top and draws. False when it cannot be shown.
bool GoToHolderLine(TfrmKordo& frm, int holderNo, int level);

// Goes to the first holder line with that node identifier, with the history's messages.
bool MoveToHistoryItem(TfrmKordo& frm, int nodeID);

// Toolbar commands of the viewing history and the personal folder.
void HistPrev(TfrmKordo& frm);
void HistNext(TfrmKordo& frm);
void ToMyFolder(TfrmKordo& frm);
void FromMyFolder(TfrmKordo& frm);

// Menu command of the updater.
void UpdateKordo(TfrmKordo& frm);

} // namespace KordoShell
