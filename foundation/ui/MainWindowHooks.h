#pragma once
// The main window's hook object: the entry points through which the main window reaches the
// windows of the other subsystems, and what it offers them in return.
//
// Every subsystem with windows has one installer, `Install<Subsystem>Commands(MainWindowHooks&)`,
// in its ui library. The program calls the installers in app/main.cpp before it creates the main
// window; each fills the entries of its own subsystem. The shell's installer runs last, inside the
// main window's creation: it fills the services and every entry left empty with the main window's
// own behaviour.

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
    // Goes to the first line with the node identifier (trimmed), with the tree's messages.
    std::function<bool(const QString& nodeID)> FindID;
    // Loads an archive entry into a list as the start-up does (default code page); a missing
    // entry shows its message and leaves the list as it was.
    std::function<bool(const QString& entry, TStringList& sl)> LoadFilesFromZipToSl;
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
    // The main viewer window, filled by the viewer's installer: a generated page shown under
    // UGlVar::CurrShowFile (the caller keeps the history), and HTML shown under a caption outside
    // the history (register answers, code correspondences).
    std::function<void(const QString& html)> showGeneratedPage;
    std::function<void(const QString& html, const QString& caption)> showHtmlInDocView;
    const TStringList* holder = nullptr; // the tree's holder list
    QWidget* mainWindow = nullptr;                         // owner of the subsystems' windows
    const platform::zip::ZipReader* dataArchive = nullptr; // the document archive (check isOpen)
    // Goes to a goods code in the tree (with the not-found message when asked); true when found.
    std::function<bool(const QString& code, bool withMessage)> findGoodsCode;
    MainWindowTree tree;
};

struct MainWindowHooks {
    // Shared by every copy of the hook object, so that an installer's entries can keep it.
    std::shared_ptr<MainWindowServices> Services = std::make_shared<MainWindowServices>();

    // ---- Entry points that the subsystems fill. An empty entry does nothing.
    // Shows a document of the archive in the main viewer, or in a new extra viewer window.
    std::function<void(const QString& fileName, bool extraWindow)> ShowNodeFile;
    std::function<void()> ShowReestrTC; // register of customs values (also kind 93)
    std::function<void()> GoodInfo;     // goods card, Ctrl+I
    std::function<void()> EdIzm;        // extra unit of measure, Ctrl+E
    std::function<void()> DocShow;      // document viewer window, Ctrl+D
    std::function<void()> DocFrameShow; // document in a new viewer window
    std::function<void()> CalcPay;      // customs calculator
    std::function<void()> Search;       // search dialog, Ctrl+F
    std::function<void()> SetBookmark;  // add a bookmark
    std::function<void()> ListBookMark; // bookmark list, F7
    std::function<void()> HistPrev;
    std::function<void()> HistNext;
    std::function<void()> HistList;
    std::function<void()> ToMyFolder;
    std::function<void()> FromMyFolder;
    std::function<void()> Settings;
    // Applies the viewer's font and background settings to the main viewer, when it exists.
    std::function<void()> ApplyViewerSettings;
    std::function<void(int context)> Help;     // F1, menu "Содержание"
    std::function<void()> ChangeHistory;       // "History.txt"
    std::function<void()> LinkToUs;            // contacts
    std::function<void()> CopyDocLink;         // pop-up: link to the document
    std::function<void()> DeveloperCopy;       // F10
    std::function<void()> ShowSubstCodes;      // debug
    std::function<void()> CopyFileFromArchive; // debug
    std::function<void()> UpdateKordo;         // menu command of the updater
    // Start-up: row records of the extra-information list, made by the tariff subsystem.
    std::function<void(TStringList& slImPoInsp)> PrepareSlDopInfoWithObjects;
    std::function<void()> CreatePeViewer; // earlier-editions viewer, made hidden at start-up
    std::function<void()> FreePeViewer;
    std::function<void()> StartAutoUpdate; // automatic update mode, at the end of start-up
    // Exit: the goods card stores its choices and place; answers whether it existed.
    std::function<bool()> GoodInfoCloseDestroy;
    // Fills the debug controls; called once while the main window is built, after the services.
    std::function<void(const MainWindowDebugControls& controls)> FillDebugControls;
    // Whether a window of the class runs (updater copies at exit).
    std::function<bool(const QString& windowClass)> WindowExists;
};
