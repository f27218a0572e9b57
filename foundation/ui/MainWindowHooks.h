#pragma once
// The main window's hook object: the entry points through which the main window reaches the
// windows of the other subsystems, and what it offers them in return.
//
// Every subsystem with windows has one installer, `Install<Subsystem>Commands(MainWindowHooks&)`,
// in its ui library. The program calls the installers in app/main.cpp before it creates the main
// window; each fills the entries of its own subsystem. The shell's installer runs last, inside the
// main window's creation: it fills the services and wraps the goods-card, unit and calculator
// entries in the main window's rules.

#include "foundation/PageProvider.h"
#include "foundation/TStringList.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace platform::zip {
class ZipReader;
}

// The document tree as the tree tools reach it: the main window's lists and what it does with
// them. The shell fills it while the main window is created.
struct MainWindowTree {
    TStringList* SlHolder = nullptr;   // one line per node; line index = HolderNo
    TStringList* SlLevel1 = nullptr;   // the top-level rows
    TStringList* SlIdx1 = nullptr;     // the child index of the top-level rows
    TStringList* SlPaint = nullptr;    // the visible rows
    TStringList* SlCopyNode = nullptr; // the tree tools' copy buffer
    TStringList* SlTemp = nullptr;     // a scratch list
    // Rebuilds the visible top level from SlLevel1 and draws it from row 0.
    std::function<void()> Refresh;
    // Opens the way to holder line holderNo, selects it, scrolls to it and draws; false when it
    // cannot be shown.
    std::function<bool(int holderNo, int level)> GoToHolderLine;
    // Draws the tree again after an edit of the holder list, in place: the rows open before stay
    // open (a line's old holder index mapped by newIndex, -1 when it is gone), the top row stays,
    // and holder line holderNo is selected and scrolled into view only when it is not shown
    // whole; false when it cannot be shown.
    std::function<bool(const std::function<int(int)>& newIndex, int holderNo, int level)> RedrawInPlace;
    // Goes to the first line with the node identifier (trimmed), with the tree's messages.
    std::function<bool(const QString& nodeID)> FindID;
    // Loads an archive entry into a list as the start-up does (default code page); a missing
    // entry shows its message and leaves the list as it was.
    std::function<bool(const QString& entry, TStringList& sl)> LoadFilesFromZipToSl;
    // Shows one line in the status bar's message panel.
    std::function<void(const QString& text)> ShowStatus;
};

// The debug controls of the main window (shown only in debug mode) that the tree tools fill: the
// tree tools' panel, the menu "Отладка" and the item "Обновить дерево" of the menu "Дерево". The
// menu "Операции" holds the entries ShowSubstCodes and CopyFileFromArchive.
struct MainWindowDebugControls {
    QToolBar* panel = nullptr;
    QMenu* debugMenu = nullptr;
    QAction* updateTree = nullptr;
};

// What the main window offers the subsystems' windows. The shell fills it while the main window
// is created and clears it when the window goes; until then both are null.
struct MainWindowServices {
    // The pages another subsystem builds as text, filled by their owner's installer (the tariff:
    // the goods card's pages and the register's answer); the viewer resolves the names of its
    // history through it.
    TPageProvider pages;
    // The main viewer window, filled by the viewer's installer: a generated page shown under its
    // name (one that pages resolves), which becomes the shown name and the newest item of the
    // viewing history; and HTML shown under a caption outside the history (register answers, code
    // correspondences).
    std::function<void(const QString& name, const QString& html)> showGeneratedPage;
    // The same for a page written to a file as well (the register's answer): shown under that file's
    // name and the caption, with the page's name as its history item.
    std::function<void(const QString& name, const QString& fileName, const QString& html,
                       const QString& caption)>
        showGeneratedPageAs;
    std::function<void(const QString& html, const QString& caption)> showHtmlInDocView;
    const TStringList* holder = nullptr;                   // the tree's holder list
    QWidget* mainWindow = nullptr;                         // owner of the subsystems' windows
    const platform::zip::ZipReader* dataArchive = nullptr; // the document archive (check isOpen)
    // Goes to a goods code in the tree (with the not-found message when asked); true when found.
    std::function<bool(const QString& code, bool withMessage)> findGoodsCode;
    // Opens help at the context, or says that the help file is missing.
    std::function<void(int context)> showHelp;
    // A value of the settings file changed (UGlVar): the settings are written at once.
    std::function<void()> settingsChanged;
    MainWindowTree tree;
};

struct MainWindowHooks {
    // Shared by every copy of the hook object, so that an installer's entries can keep it.
    std::shared_ptr<MainWindowServices> Services = std::make_shared<MainWindowServices>();

    // ---- Entry points that the other subsystems fill. An empty entry does nothing. The main
    // window's own commands (search, bookmarks, history, personal folder, settings, contacts,
    // the document link, the updater) are its actions (shell/ui/KordoShellCommands.h), not here.
    // Shows a document of the archive in the main viewer, or in a new extra viewer window (viewer).
    std::function<void(const QString& fileName, bool extraWindow)> ShowNodeFile;
    // Applies the viewer's font and background settings to the main viewer, when it exists (viewer).
    std::function<void()> ApplyViewerSettings;
    std::function<void()> CopyFileFromArchive; // debug (viewer)
    std::function<void()> ShowReestrTC;        // register of customs values, also kind 93 (tariff)
    std::function<void()> GoodInfo;            // goods card, Ctrl+I (tariff)
    std::function<void()> EdIzm;               // extra unit of measure, Ctrl+E (tariff)
    std::function<void()> ShowSubstCodes;      // debug (tariff)
    // Start-up: row records of the extra-information list (tariff).
    std::function<void(TStringList& slImPoInsp)> PrepareSlDopInfoWithObjects;
    // Exit: the goods card stores its choices and place; answers whether it existed (tariff).
    std::function<bool()> GoodInfoCloseDestroy;
    std::function<void()> CalcPay; // customs calculator (calculator)
    // Fills the debug controls; called once while the main window is built, after the services
    // (tree tools).
    std::function<void(const MainWindowDebugControls& controls)> FillDebugControls;
};
