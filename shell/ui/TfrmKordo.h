#pragma once
// The main window: starts the program when it is created, holds the document tree's view
// (shell/ui/KordoTreeView.h) and the commands around it, offers the commands of the other
// windows, and shuts the program down when it is closed.

#include "foundation/KordoType.h"
#include "foundation/TStringList.h"
#include "foundation/ui/MainWindowHooks.h"
#include "platform/zip/ZipArchive.h"
#include "shell/KordoTree.h"
#include "shell/ShellUserFiles.h"
#include "shell/ui/ShellState.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace UIniFile {
struct TMainFormPlace;
}

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TfrmDmKordo;
class TfrmKordo;
class TfrmSplash;
class TKordoTreeView;

class TfrmKordo : public QMainWindow {
    Q_OBJECT
public:
    // Entry points that the windows of other subsystems fill (see MainWindowHooks).
    using Hooks = MainWindowHooks;

    // Creating the window runs the whole start-up. args are the command-line arguments,
    // the program's name first.
    explicit TfrmKordo(const QStringList& args, Hooks hooks = {}, QWidget* parent = nullptr);
    ~TfrmKordo() override;

    // False when the data archive could not be opened: the program must end now, and the
    // window writes nothing at all.
    bool Started() const { return started_; }

    // ---- Start-up and shutdown
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void InitVersionVar();
    bool LoadFilesFromZipToSl(const QString& entry, TStringList& sl);
    bool LoadFilesFromZipToSlUtf8(const QString& entry, TStringList& sl);
    static QString GetMainFormCaption();
    void SetVisibleDebugControls();
    bool CheckRunFindKodMode();
    void AddItemToSlHistory();

    // Closes the program without the exit question, also while the question or another modal
    // box is open: every modal box is closed first (the command "ImmediatelyClose").
    void CloseWithoutQuestion();
    // A second start of the program from the same folder hands its command line over: the window
    // comes to the front and a goods code in it goes to the tree as at start-up. While the start-up
    // runs, the code waits for its end. False when the window is ending: the second start then runs
    // on its own.
    bool TakeOverSecondStart(const QStringList& args);

    // ---- The tree's commands
    void ActTreeUpdate();
    // The status panels of the selection from UGlVar::TreeRec: in debug mode file, holder index
    // and node identifier (emptied without a selection, the message panel emptied too), else the
    // node identifier and text.
    void ShowSelectionInStatus();
    bool FormKeyDown(int key, Qt::KeyboardModifiers mods);

    // ---- Start-up: row records of the certificate lists
    void PrepareSlSertImWithObjects();
    void PrepareSlSertExWithObjects();

    // ---- Commands
    void CloseTreeCommand();
    void OpenCurrNodeCommand();
    void CloseCurrNodeCommand();
    void CopyNodeTextToClipboard();
    void ShowAbout();

    // ---- State owned by the window for the whole run
    KordoTree Tree; // SlHolder, SlLevel1, SlIdx1, SlIndex, SlPaint, slSearchKod
    TStringList SlBookMark;
    TStringList SlHistory;
    TStringList slTextSearch;
    TStringList SlCopyNode;
    TStringList SlSertIm;
    TStringList SlSertEx;
    TStringList SlTemp;
    platform::zip::ZipReader UnZipHtml;
    Hooks hooks;
    ShellState shellState; // what the shell's dialogs use of the window

    // ---- Controls
    TKordoTreeView* TreeView = nullptr; // the painted tree with its scroll bar
    std::array<QLabel*, 5> StBar{};
    QToolBar* tbMain = nullptr;
    QToolBar* pnlTreeTools = nullptr;
    QMenu* pmTree = nullptr;
    QAction* btnCloseTree = nullptr; // also menu item miCloseTree
    QAction* btnOpenNode = nullptr;  // miOpenCurrNode
    QAction* btnCloseNode = nullptr; // miCloseCurrNode
    QAction* btnSetBookmark = nullptr;
    QAction* BtnListBookMark = nullptr; // miListBookMark
    QAction* btnHistPrev = nullptr;
    QAction* btnHistNext = nullptr;
    QAction* btnHistList = nullptr;
    QAction* btnGoodInfo = nullptr;
    QAction* btnEdIzm = nullptr;
    QAction* btnToMyFolder = nullptr;
    QAction* btnFromMyFolder = nullptr;
    TfrmDmKordo* DmKordo = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    QAction* command(const QString& name, const QString& text, const std::function<void()>& run);
    void showDataAgeWarnings();
    // Keeps the window sizes read from the settings within the screens.
    void clampWindowSizesToScreens(UIniFile::TMainFormPlace& place);
    UIniFile::TMainFormPlace mainFormPlace() const;
    // Closes every other window of the program; one that refuses is hidden.
    void closeOtherWindows();
    // Goes to the goods code of the command line's second argument, when there is one.
    void findCommandLineKod(const QStringList& args);
    void comeToFront();
    // The selected node's fields of the status bar; the debug mode's message panel stays.
    void showSelectedNodeInStatus();

    // A shortcut of the command table: its key, with or without Control, runs the item when the
    // button `when` (if any) is enabled.
    struct KeyCommand {
        Qt::Key key;
        bool ctrl;
        QAction* action;
        QAction* when;
    };
    std::vector<KeyCommand> keyCommands_;

    QStringList args_;
    TfrmSplash* splash_ = nullptr;
    bool started_ = false;
    bool closed_ = false;
    bool closing_ = false;                // the close request (and its question) is under way
    QList<QStringList> pendingStartArgs_; // second starts' command lines that came during the start-up
    // The user's files of the run; last, so that it goes first, while the lists it writes live.
    ShellUserFiles userFiles_;
};

// The first line of the message at start when the last run, closed by a command, could not
// keep its files.
inline const QString LastRunNotSavedTitle =
    QStringLiteral("Прошлый сеанс работы был закрыт по команде другой программы.");

// The main window of the run; null before it exists and after it is gone.
extern TfrmKordo* frmKordo;
