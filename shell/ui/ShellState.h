#pragma once
// What the shell's dialogs (search, searched codes, bookmarks, history, settings) use of the main
// window: the tree, the bookmarks, the viewing history, the hook object, the window that owns
// them, and the callbacks by which they tell it what changed. The main window holds one
// (TfrmKordo::shellState) and hands it to them, so that the window and its command file (KordoShellCommands)
// are the only pair that know each other.

#include "foundation/TStringList.h"
#include "foundation/ui/MainWindowHooks.h"
#include "shell/KordoTree.h"

#include <functional>

class QWidget;

struct ShellState {
    QWidget* window = nullptr; // the owner of the dialogs
    KordoTree& Tree;
    TStringList& SlBookMark;
    TStringList& SlHistory;
    MainWindowHooks& hooks;
    std::function<void()> treeChanged;      // the tree commands' enabled state is set again
    std::function<void()> addToHistory;     // the selected node goes into the viewing history
    std::function<void()> redraw;           // the tree is drawn again from its scroll position
    std::function<void()> bookmarksChanged; // the bookmarks are written to their file at once
    std::function<void()> historyChanged;   // the viewing history is written to its file at once
    std::function<void()> settingsChanged;  // the settings are written to their file at once

    // Shows holder line holderNo in the tree: clears the row marks, opens its ancestors, selects
    // it, scrolls so that it shows near the top and draws. False when it cannot be shown.
    bool GoToHolderLine(int holderNo, int level);
    // The same, but the rows of the line's parents stay in view above it when the window has
    // room for them and the line (after an edit of the tree, which shows the line in place).
    bool GoToHolderLineWithParents(int holderNo, int level);
    // Draws the tree again after an edit of the holder list, in place: every row open before stays
    // open (its holder line mapped by newIndex, -1 for a line that is gone), the top row stays the
    // same, and holder line holderNo is selected and, when it is not shown whole, scrolled into
    // view by as few rows as it takes. False when the line cannot be shown.
    bool RedrawInPlace(const std::function<int(int)>& newIndex, int holderNo, int level);
    // Goes to the first holder line with that node identifier, with the history's messages.
    bool MoveToHistoryItem(int nodeID);
};
