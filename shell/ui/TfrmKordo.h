#pragma once
// The main window: starts the program when it is created, paints and drives the document tree,
// offers the commands of the other windows, and shuts the program down when it is closed.

#include "foundation/KordoType.h"
#include "foundation/TStringList.h"
#include "foundation/ui/MainWindowHooks.h"
#include "platform/zip/ZipArchive.h"
#include "shell/KordoTree.h"
#include "shell/ui/TreeIcons.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>

namespace UIniFile {
struct TMainFormPlace;
}

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;
class TfrmDmKordo;
class TfrmKordo;
class TfrmSplash;

// The paint box of the tree: shows the off-screen picture of the tree and hands mouse input
// to the main window.
class TKordoPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TKordoPaintBox(TfrmKordo& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    TfrmKordo& owner_;
    bool swallowRelease_ = false; // the release that ends a double click is no click
};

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
    static bool CheckDebugMode();
    bool CheckRunFindKodMode();
    void AddItemToSlHistory();

    // ---- Tree painting and input
    bool PaintTree(int firstRow);
    void DrawTree(int firstRow); // paints and shows
    void PBoxPaint();
    void FormResize();
    void PBoxMouseMove(int x, int y);
    bool IsNodeInThisPoint(int x, int y, KordoType::TNodeRec& out, const TStringList& rows) const;
    void PBoxClick();
    void PBoxDblClick(bool ctrlDown);
    enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, EndScroll, Other };
    void VScrlBarScroll(ScrollCode code, int& pos);
    void VScrlBarChange();
    void FormMouseWheel(int delta);
    void ActTreeUpdate();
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
    TreeIcons Icons;
    QImage TreeBitmap;
    Hooks hooks;

    // ---- Controls
    TKordoPaintBox* PBox = nullptr;
    QScrollBar* VScrlBar = nullptr;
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

    // Rows of the last paint: first and last index of SlPaint drawn (last < first: none).
    int LastPaintFirst() const { return lastPaintFirst_; }
    int LastPaintLast() const { return lastPaintLast_; }
    bool MyFolderRowRead() const { return myFolderRowRead_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    QAction* command(const QString& name, const QString& text, const std::function<void()>& run);
    void showDataAgeWarnings();
    void clearSelectionElsewhere(bool emptyStatus);
    // Keeps the window sizes read from the settings within the screens.
    void clampWindowSizesToScreens(UIniFile::TMainFormPlace& place);
    // Reads a user list of the program folder, remembering a file that could not be read.
    void loadUserList(const QString& fileName, TStringList& sl);
    // Writes the settings and the user lists; names every file that was not written.
    QStringList saveUserFiles();

    QStringList args_;
    TfrmSplash* splash_ = nullptr;
    bool started_ = false;
    bool closed_ = false;
    bool myFolderRowRead_ = false;
    QStringList unreadFiles_; // user files that exist but could not be read: never written back
    int lastPaintFirst_ = 0;
    int lastPaintLast_ = -1;
    bool painting_ = false;
};

// The main window of the run; null before it exists and after it is gone.
extern TfrmKordo* frmKordo;
