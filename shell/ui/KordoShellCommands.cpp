/*
 * Carries out the main window's commands and connects that window to its hooks, its tree services
 * and the messages of other processes. The commands work on the node selected in UGlVar::TreeRec,
 * go through the tree, a dialog or a hook, and mostly end with ActTreeUpdate so that the window's
 * actions follow the new state. InstallShellCommands does the connecting; it wraps the GoodInfo
 * and EdIzm hooks it finds, so these must be set before it is called. Two message servers, both
 * children of the window, pass incoming data to handleCopyData or takeOverSecondStart.
 */
#include "shell/ui/KordoShellCommands.h"

#include "foundation/CtrlKeyState.h"

#include "foundation/KordoFun.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "foundation/UserFileStore.h"
#include "platform/ipc/AnsiPayload.h"
#include "platform/ipc/CopyDataClient.h"
#include "platform/ipc/CopyDataServer.h"
#include "platform/ui/Ui.h"
#include "shell/KordoCommands.h"
#include "shell/KordoUpdater.h"
#include "shell/ViewHistory.h"
#include "shell/ui/KordoTreeView.h"
#include "shell/ui/ShellHelp.h"
#include "shell/ui/TfrmAddBkm.h"
#include "shell/ui/TfrmGoToBkm.h"
#include "shell/ui/TfrmHistList.h"
#include "shell/ui/TfrmHistory.h"
#include "shell/ui/TfrmKordo.h"
#include "shell/ui/TfrmLinkToUs.h"
#include "shell/ui/TfrmParam.h"
#include "shell/ui/TfrmSearch.h"
#include "shell/ui/TfrmSearchKodHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using KordoType::TNodeRec;
using platform::ui::showMessage;

namespace KordoShell {

namespace {

// Keeps the Control key state at the main window's activation and at clicks on the tree.
class CtrlKeyWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // Qt delivers the second press of a double click as MouseButtonDblClick, so both kinds are
    // needed. The base class's answer lets the event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonPress:
            // Asks for the keyboard's present state instead of the one stored with the last event,
            // which can be out of date when the window has just been activated.
            KordoInput::SetCtrlKeyState(
                QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

void runModal(QDialog& dlg) {
    dlg.exec();
}

// The goods card's rules of the main window: a 10-digit code, then a history entry.
void goodInfo(TfrmKordo& frm, const std::function<void()>& card) {
    if (SysUtils::Trim(UGlVar::TreeRec.SelNodeKodTNVED).length() != 10) {
        platform::ui::messages().show(
            QStringLiteral(
                "Справка о товаре доступна только для новой 10 значной ТНВЭД!\nДля получения справки по "
                "старой (9 значной) ТНВЭД используйте\nпредыдущие версии программы!\nПоследняя версия "
                "программы, работающая с 9 значной\nноменклатурой имеет номер версии 2.46 от 24.03.2008 г."),
            platform::ui::MsgType::Information, QStringLiteral("ТАРГЕЛОН"));
        return;
    }
    // The entry is added only once the code has passed the check, so a refused request leaves the
    // history alone.
    frm.AddItemToSlHistory();
    if (card)
        card();
    frm.ActTreeUpdate();
}

// Unlike goodInfo, this records the node in the history before checking it, so a goods code
// without a supplementary unit is remembered too.
void edIzm(TfrmKordo& frm, const std::function<void()>& unitLookup) {
    frm.AddItemToSlHistory();
    frm.ActTreeUpdate();
    if (SysUtils::Trim(UGlVar::TreeRec.SelNodeKodDEI).isEmpty()) {
        showMessage(QStringLiteral("Для данного кода товара нет дополнительной единицы измерения!"));
        return;
    }
    if (unitLookup)
        unitLookup();
}

void showNodeFile(TfrmKordo& frm, bool extraWindow) {
    // The trimmed name only serves the test for blank; the hook receives the name as it is stored
    // in TreeRec.
    const QString file = SysUtils::Trim(UGlVar::TreeRec.SelNodeFile);
    if (!UGlVar::TreeRec.Selected || file.isEmpty() || !frm.hooks.ShowNodeFile)
        return;
    frm.hooks.ShowNodeFile(UGlVar::TreeRec.SelNodeFile, extraWindow);
}

// Shows the main window's one window of the class, made on first use.
template <class Window> void showOwnWindow(TfrmKordo& frm) {
    // A window is found again only if its constructor made it a direct child of the main window;
    // otherwise each call would create another one.
    auto* w = frm.findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
    if (!w)
        w = new Window(frm.shellState);
    // Clears the minimized flag alone, so a maximized window comes back maximized.
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

int handleCopyData(TfrmKordo& frm, const QByteArray& data) {
    // Until the window has started, the message is answered with 1 and its data is not looked at.
    if (!frm.Started())
        return 1;
    KordoCommands::TCommandTarget t;
    QPointer<TfrmKordo> window(&frm);
    t.Close = [window](bool withQuestion) {
        // Set at once, ahead of the delayed close, so the way of closing is already known when the
        // close begins.
        UGlVar::HowCloseMainForm = withQuestion ? UGlVar::tpcWithMessage : UGlVar::tpcWithOutMessage;
        // The sender gets its answer first; the close (and its question) follows.
        QTimer::singleShot(0, window, [window, withQuestion] {
            if (!window)
                return;
            if (withQuestion)
                window->close();
            else
                window->CloseWithoutQuestion();
        });
    };
    // The false asks for a search without a message; findGoodsCode below lets its caller choose.
    t.FindKod = [&frm](const QString& kod) { return frm.Tree.FindKodTNVED10FromTree(kod, false); };
    t.FileNameForKod = [&frm](const QString& kod) {
        return KordoFun::GetKordoSlfItemFileNameForTnvedKod(kod, frm.Tree.SlHolder);
    };
    t.SendToVelt = [&frm](const QString& text) { KordoCommands::SendMessageToVeltPlus(text, frm.y()); };
    const int result = KordoCommands::PerformCopyDataCommand(platform::ipc::fromAnsiZ(data), t);
    frm.ActTreeUpdate();
    return result;
}

// A second start of the program: taken when it runs from this program's folder, once, and only
// while that start still waits for the answer.
int takeOverSecondStart(TfrmKordo& frm, const QByteArray& data) {
    return KordoCommands::AnswerSecondStart(
        data, UComVar::MyExePath, [&frm](const QStringList& args) { return frm.TakeOverSecondStart(args); });
}

} // namespace

// Two servers of this class belong to the window, so the lookup goes by object name. The result is
// null before InstallShellCommands has run.
platform::ipc::CopyDataServer* CommandServer(TfrmKordo& frm) {
    return frm.findChild<platform::ipc::CopyDataServer*>(QStringLiteral("KordoCommandServer"));
}

void LetGoOfProgramFolder(TfrmKordo& frm) {
    // Closes the command server and the second-start server alike, and does so before the folder
    // is released, so that this window no longer answers for a folder it has given up.
    for (platform::ipc::CopyDataServer* server : frm.findChildren<platform::ipc::CopyDataServer*>())
        server->close();
    KordoCommands::ReleaseProgramFolder();
}

void HistPrev(TfrmKordo& frm) {
    // Lives to the end of the function, so the wait cursor also covers the update after the move.
    platform::ui::WaitCursorScope wait;
    ViewHistory::HistPrev(frm.SlHistory, UGlVar::HistCurrItemNo,
                          [&frm](int id) { return frm.shellState.MoveToHistoryItem(id); });
    frm.ActTreeUpdate();
}

void HistNext(TfrmKordo& frm) {
    platform::ui::WaitCursorScope wait;
    ViewHistory::HistNext(frm.SlHistory, UGlVar::HistCurrItemNo,
                          [&frm](int id) { return frm.shellState.MoveToHistoryItem(id); });
    frm.ActTreeUpdate();
}

void ToMyFolder(TfrmKordo& frm) {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    // Only a document node can be added, and not one that already lies in a personal folder.
    if (!t.Selected || t.SelNodeClickType != KordoType::DocShow ||
        UGlVar::MyFoldersTag.contains(t.SelNodeKind))
        return;
    // Added at the end, so the line indexes held by other nodes stay valid.
    frm.Tree.SlHolder.Add(ViewHistory::MyFolderLine(t.SelNodeFile, t.SelNodeKodTNVED, t.SelNodeKodDEI,
                                                    t.SelNodeNodeID, t.SelNodeText));
    UserFileStore::Changed(UserFileStore::TUserFile::MyFolder);
}

void FromMyFolder(TfrmKordo& frm) {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    KordoTree& tree = frm.Tree;
    const int holderNo = t.SelNodeHolderNo;
    // The row has to be found before anything is deleted, because the search goes by the old
    // holder index. A node that is not among the painted rows is left alone.
    const int paintNo = KordoTree::FindItemByHolderNo(tree.SlPaint, holderNo);
    if (holderNo < 0 || paintNo < 0 || holderNo >= tree.SlHolder.Count() ||
        !UGlVar::MyFoldersTag.contains(t.SelNodeKind))
        return;
    tree.SlHolder.Delete(holderNo);
    tree.SlPaint.Delete(paintNo);
    UserFileStore::Changed(UserFileStore::TUserFile::MyFolder);
    for (int i = 0; i < tree.SlPaint.Count(); ++i)
        if (TNodeRec* r = KordoFun::NodeRecOf(tree.SlPaint, i); r && r->HolderNo > holderNo)
            --r->HolderNo;
    // The selection still describes the deleted node and has to go before the tree is drawn and
    // the actions are updated.
    UGlVar::ClearTreeRecForSelNodeInfo();
    tree.PrepareVertScrollBar(tree.SlPaint);
    if (tree.view.drawFromCurrent)
        tree.view.drawFromCurrent();
    frm.ActTreeUpdate();
}

void Search(TfrmKordo& frm) {
    showOwnWindow<TfrmSearch>(frm);
}

void SearchKod(TfrmKordo& frm) {
    showOwnWindow<TfrmSearchKodHistory>(frm);
}

void SetBookmark(TfrmKordo& frm) {
    // A bookmark needs a node to point to, so without a selection the dialog is not opened.
    if (!UGlVar::TreeRec.Selected)
        return;
    TfrmAddBkm dlg(frm.shellState);
    runModal(dlg);
    frm.ActTreeUpdate();
}

void ListBookMark(TfrmKordo& frm) {
    if (frm.SlBookMark.Count() == 0)
        return;
    TfrmGoToBkm dlg(frm.shellState);
    runModal(dlg);
    frm.ActTreeUpdate();
}

void HistList(TfrmKordo& frm) {
    TfrmHistList dlg(frm.shellState);
    runModal(dlg);
    frm.ActTreeUpdate();
}

void DocShow(TfrmKordo& frm) {
    showNodeFile(frm, false);
}

void DocFrameShow(TfrmKordo& frm) {
    showNodeFile(frm, true);
}

void Settings(TfrmKordo& frm) {
    TfrmParam dlg(frm.shellState);
    runModal(dlg);
}

void ChangeHistory(TfrmKordo& frm) {
    // Checked first, so the user gets a message instead of a dialog with nothing to show.
    if (!QFileInfo(UComVar::ProgramFile(TfrmHistory::FileName)).isFile()) {
        showMessage(TfrmHistory::NotFoundMessage);
        return;
    }
    TfrmHistory dlg(&frm);
    runModal(dlg);
}

void LinkToUs(TfrmKordo& frm) {
    TfrmLinkToUs dlg(&frm);
    runModal(dlg);
}

void CopyDocLink() {
    // Without a selection the clipboard keeps what it had.
    if (UGlVar::TreeRec.Selected)
        QApplication::clipboard()->setText(QString::number(UGlVar::TreeRec.SelNodeNodeID));
}

// The update asked for by the user: one that is already running is reported in a message.
// StartAutoUpdate makes the same check but stays silent, passes "-s" and sends its reports to the
// log.
void UpdateKordo(TfrmKordo&) {
    if (KordoUpdater::CheckIsKorNetUpRuning(WindowExists)) {
        showMessage(QStringLiteral("Обновление уже выполняется!"));
        return;
    }
    KordoUpdater::StartAutoUpdateProcess(UComVar::MyExePath, QString());
}

void StartAutoUpdate() {
    if (!KordoUpdater::CheckIsKorNetUpRuning(WindowExists))
        KordoUpdater::StartAutoUpdateProcess(UComVar::MyExePath, QStringLiteral("-s"), {},
                                             KordoUpdater::Report::Log);
}

bool WindowExists(const QString& windowClass) {
    return platform::ipc::windowExists(windowClass, 300);
}

namespace {

// Fills t with pointers to the window's own lists and with functions that hold the window's
// address. None of them may be used after the window is gone.
void fillTreeServices(TfrmKordo& frm, MainWindowTree& t) {
    TfrmKordo* f = &frm;
    KordoTree& tree = frm.Tree;
    t.SlHolder = &tree.SlHolder;
    t.SlLevel1 = &tree.SlLevel1;
    t.SlIdx1 = &tree.SlIdx1;
    t.SlPaint = &tree.SlPaint;
    t.SlCopyNode = &frm.SlCopyNode;
    t.SlTemp = &frm.SlTemp;
    t.Refresh = [f] {
        // The painted rows are rebuilt first, because the scroll bar is set up from them; only
        // then can the tree be scrolled to its top row and drawn.
        f->Tree.FillSlPaintByHighLevelNode();
        f->Tree.PrepareVertScrollBar(f->Tree.SlPaint);
        if (f->Tree.view.scrollToAndDraw)
            f->Tree.view.scrollToAndDraw(0);
        f->ShowSelectionInStatus();
    };
    t.GoToHolderLine = [f](int holderNo, int level) {
        // The outcome is kept aside so that the status line is refreshed whether or not the line
        // could be shown.
        const bool shown = f->shellState.GoToHolderLineWithParents(holderNo, level);
        f->ShowSelectionInStatus();
        return shown;
    };
    t.RedrawInPlace = [f](const std::function<int(int)>& newIndex, int holderNo, int level) {
        const bool shown = f->shellState.RedrawInPlace(newIndex, holderNo, level);
        f->ShowSelectionInStatus();
        return shown;
    };
    t.FindID = [f](const QString& nodeID) {
        const bool found = f->Tree.FindIDFromTree(nodeID, true);
        f->ActTreeUpdate();
        return found;
    };
    t.LoadFilesFromZipToSl = [f](const QString& entry, TStringList& sl) {
        return f->LoadFilesFromZipToSl(entry, sl);
    };
    t.ShowStatus = [f](const QString& text) { f->StBar[4]->setText(text); };
}

} // namespace

// Meant to run once per window: a second call would wrap the hooks again, adding two history
// entries for each goods card, and would create a second pair of servers.
void InstallShellCommands(TfrmKordo& frm) {
    TfrmKordo* f = &frm;
    TfrmKordo::Hooks& h = frm.hooks;

    // An object supplied beforehand is kept and only the fields below are overwritten; anything
    // else set in it remains.
    if (!h.Services)
        h.Services = std::make_shared<MainWindowServices>();
    h.Services->mainWindow = f;
    h.Services->dataArchive = &f->UnZipHtml;
    h.Services->findGoodsCode = [f](const QString& code, bool withMessage) {
        return f->Tree.FindKodTNVED10FromTree(code, withMessage);
    };
    h.Services->holder = &f->Tree.SlHolder;
    h.Services->showHelp = &ShowHelp;
    h.Services->settingsChanged = [] { UserFileStore::Changed(UserFileStore::TUserFile::Settings); };
    fillTreeServices(*f, h.Services->tree);

    // The goods card and the unit lookup, wrapped in the main window's own rules (a goods code
    // selected); the calculator needs none and holds its own calculation session.
    h.GoodInfo = [f, card = h.GoodInfo] { goodInfo(*f, card); };
    // The old hook is copied into the lambda before the assignment replaces it. Reading h.EdIzm
    // inside the lambda instead would make it call itself without end.
    h.EdIzm = [f, lookup = h.EdIzm] { edIzm(*f, lookup); };

    if (h.FillDebugControls)
        h.FillDebugControls(MainWindowDebugControls{frm.pnlTreeTools,
                                                    frm.findChild<QMenu*>(QStringLiteral("mnDebug")),
                                                    frm.findChild<QAction*>(QStringLiteral("miUpdateTree"))});

    // The window owns the watcher and deletes it with itself. The tree's paint box needs the
    // filter as well, since mouse presses on it are delivered to the box first.
    auto* watcher = new CtrlKeyWatcher(&frm);
    frm.installEventFilter(watcher);
    if (frm.TreeView)
        frm.TreeView->PBox->installEventFilter(watcher);

    auto* server = new platform::ipc::CopyDataServer(&frm);
    server->setObjectName(QStringLiteral("KordoCommandServer"));
    // Second starts are recognised by their tag and accepted here too, not just by the server made
    // for them below.
    server->setHandler([f](qint32 dwData, const QByteArray& data) {
        return dwData == KordoCommands::SecondStartTag ? takeOverSecondStart(*f, data)
                                                       : handleCopyData(*f, data);
    });
    QObject::connect(
        server, &platform::ipc::CopyDataServer::messageRejected, &frm,
        [](const QString& reason) { qWarning("A command was refused: %s", qPrintable(reason)); });
    // A failure is only logged; the window goes on working without outside commands.
    if (!server->listen(KordoCommands::MainWindowClass))
        qWarning("The main window does not take commands: %s", qPrintable(server->errorString()));

    // Second starts of this folder wait for this name while the start-up runs, which has not
    // named the program folder yet when the window is made outside the program (tests).
    if (UComVar::MyExePath.isEmpty())
        UComVar::SetComVar();
    auto* starts = new platform::ipc::CopyDataServer(&frm);
    starts->setObjectName(QStringLiteral("KordoSecondStartServer"));
    // Ordinary commands are not carried out under this name; they get the answer that nothing was
    // taken.
    starts->setHandler([f](qint32 dwData, const QByteArray& data) {
        return dwData == KordoCommands::SecondStartTag ? takeOverSecondStart(*f, data)
                                                       : KordoCommands::SecondStartNotTaken;
    });
    QObject::connect(
        starts, &platform::ipc::CopyDataServer::messageRejected, &frm,
        [](const QString& reason) { qWarning("A second start was refused: %s", qPrintable(reason)); });
    // The name is derived from the program folder, so MyExePath has to be filled in by now. Copies
    // of the program in different folders thereby listen separately.
    if (!starts->listen(KordoCommands::SecondStartClass(UComVar::MyExePath)))
        qWarning("The main window does not take second starts: %s", qPrintable(starts->errorString()));
}

} // namespace KordoShell
