#pragma once
// The main window's own commands beyond the tree: search, bookmarks, viewing history, the
// personal folder, settings, the updater, the change history and contacts windows, the
// clipboard link, and the copy-data commands of the sibling program. The main window's actions
// call them directly; the hook object holds only what other subsystems fill.
//
// InstallShellCommands is called once while the main window is built, after the other
// subsystems' installers and before its start-up runs. It fills the services of the hook object
// and wraps the goods-card, unit and calculator hooks that another subsystem provides with the
// rules the main window applies around them.

#include <QString>

class TfrmKordo;

namespace platform::ipc {
class CopyDataServer;
}

namespace KordoShell {

void InstallShellCommands(TfrmKordo& frm);

// The copy-data server of the main window (listening under "TfrmKordo"); null before install.
platform::ipc::CopyDataServer* CommandServer(TfrmKordo& frm);
// Once the main window has closed and written the user files: stops taking commands and second
// starts and lets go of the program folder, so that a start made now runs at once, whatever the
// ending program still waits for.
void LetGoOfProgramFolder(TfrmKordo& frm);

// ---- The shell's own commands, the main window's actions (TfrmKordo::buildMenus)
// The search window (Ctrl+F) and the window of searched goods codes.
void Search(TfrmKordo& frm);
void SearchKod(TfrmKordo& frm);
// Bookmarks: add one for the selected node; the list (F7), when there is one.
void SetBookmark(TfrmKordo& frm);
void ListBookMark(TfrmKordo& frm);
// The viewing history: back, forward, the list.
void HistPrev(TfrmKordo& frm);
void HistNext(TfrmKordo& frm);
void HistList(TfrmKordo& frm);
// The personal folder: add the selected document, remove the selected one of the folder.
void ToMyFolder(TfrmKordo& frm);
void FromMyFolder(TfrmKordo& frm);
// The selected document in the main viewer (Ctrl+D), or in a new viewer window.
void DocShow(TfrmKordo& frm);
void DocFrameShow(TfrmKordo& frm);
// The settings dialog, the change history and the contacts window.
void Settings(TfrmKordo& frm);
void ChangeHistory(TfrmKordo& frm);
void LinkToUs(TfrmKordo& frm);
// The selected node's identifier on the clipboard (pop-up menu of the tree).
void CopyDocLink();
// The updater: the menu command, and the automatic mode at the end of the start-up.
void UpdateKordo(TfrmKordo& frm);
void StartAutoUpdate();
// Whether a window of the class runs (the updater's copies at exit).
bool WindowExists(const QString& windowClass);

} // namespace KordoShell
