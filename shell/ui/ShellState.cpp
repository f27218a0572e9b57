/*
 * Shows a given line of the holder list in the tree and chooses how far to scroll for it. Two
 * numberings meet here: holderNo counts lines of Tree.SlHolder, while a row counts what
 * Tree.SlPaint shows at the moment, so a row has to be looked up again with FindItemByHolderNo
 * once nodes have opened or the rows were refilled. Scrolling goes through the callbacks of
 * Tree.view, which may be unset; the line is then selected but not scrolled to.
 */
#include "shell/ui/ShellState.h"

#include "foundation/KordoFunHolder.h"
#include "foundation/KordoType.h"
#include "platform/ui/Ui.h"

bool ShellState::GoToHolderLine(int holderNo, int level) {
    // Comes before the range check, so the marks are gone even when the number is refused.
    Tree.ClearSelMarkerInSlPaint();
    if (holderNo < 0 || holderNo >= Tree.SlHolder.Count())
        return false;
    if (!Tree.GoToSpecifyStringInTree(holderNo, QString(), level))
        return false;
    Tree.PrepareVertScrollBar(Tree.SlPaint);
    const int first =
        KordoTree::CalcFirstStringWhenPaintBuildTree(KordoTree::FindItemByHolderNo(Tree.SlPaint, holderNo));
    if (Tree.view.scrollToAndDraw)
        Tree.view.scrollToAndDraw(first);
    if (treeChanged)
        treeChanged();
    return true;
}

bool ShellState::GoToHolderLineWithParents(int holderNo, int level) {
    if (!GoToHolderLine(holderNo, level))
        return false;
    const int row = KordoTree::FindItemByHolderNo(Tree.SlPaint, holderNo);
    const KordoType::TNodeRec* node = KordoFun::NodeRecOf(Tree.SlPaint, row);
    if (!node || !Tree.view.scrollToAndDraw || !Tree.view.lastWholeRow)
        return true;
    const int shownFirst = KordoTree::CalcFirstStringWhenPaintBuildTree(row);
    // The parents' rows, the outermost first: the first of them that fits with the line is the
    // top row.
    QList<int> parents;
    // Walks up from the line, taking a row whenever its level is below the lowest met so far. For
    // a line at row 9 of level 4, with row 7 at level 3, row 5 at level 2 and row 0 at level 1,
    // parents becomes 0, 5, 7.
    int outer = node->Level;
    for (int i = row - 1; i >= 0 && outer > 1; --i)
        if (const KordoType::TNodeRec* r = KordoFun::NodeRecOf(Tree.SlPaint, i); r && r->Level < outer) {
            parents.prepend(i);
            outer = r->Level;
        }
    bool moved = false; // from shownFirst, where GoToHolderLine drew the tree
    for (const int first : parents) {
        if (first >= shownFirst)
            break; // shown already
        Tree.view.scrollToAndDraw(first);
        moved = true;
        if (Tree.view.lastWholeRow() >= row)
            return true;
    }
    // No room for the parents: the line near the top, lower when it is not shown whole there.
    for (int first = shownFirst; first <= row; ++first) {
        if (moved || first != shownFirst)
            Tree.view.scrollToAndDraw(first);
        if (Tree.view.lastWholeRow() >= row)
            break;
    }
    return true;
}

bool ShellState::RedrawInPlace(const std::function<int(int)>& newIndex, int holderNo, int level) {
    const int shownFirst = Tree.view.firstRow ? Tree.view.firstRow() : 0;
    QSet<int> open;
    for (const int h : Tree.OpenHolderLines())
        if (const int moved = newIndex(h); moved >= 0)
            open.insert(moved);
    Tree.FillSlPaintWithOpen(open);
    Tree.PrepareVertScrollBar(Tree.SlPaint);
    // The list may have shrunk: a top row of 40 among 30 rows becomes 29, and an empty list gives
    // 0.
    const int first = qBound(0, shownFirst, qMax(0, Tree.SlPaint.Count() - 1));
    const bool selected = holderNo >= 0 && holderNo < Tree.SlHolder.Count() &&
                          Tree.GoToSpecifyStringInTree(holderNo, QString(), level);
    if (!Tree.view.scrollToAndDraw)
        return selected;
    Tree.view.scrollToAndDraw(first);
    const int row = selected ? KordoTree::FindItemByHolderNo(Tree.SlPaint, holderNo) : -1;
    if (row >= 0 && row < first) {
        Tree.view.scrollToAndDraw(row);
    } else if (row >= 0 && Tree.view.lastWholeRow && Tree.view.lastWholeRow() < row) {
        // The fewest rows down that show the line whole: the lowest top row that still does.
        int low = first + 1, high = row;
        // With 20 whole rows in the window, first 10 and row 50: mid 30 shows up to 49, so low
        // becomes 31; the passes after it bring high down to 31, which shows rows 31 to 50.
        while (low < high) {
            const int mid = low + (high - low) / 2;
            Tree.view.scrollToAndDraw(mid);
            if (Tree.view.lastWholeRow() >= row)
                high = mid;
            else
                low = mid + 1;
        }
        // The last trial drawing may have been at another row than the one found.
        Tree.view.scrollToAndDraw(low);
    }
    if (treeChanged)
        treeChanged();
    return selected;
}

bool ShellState::MoveToHistoryItem(int nodeID) {
    using platform::ui::showMessage;
    const int holderNo = Tree.FindHolderNoByNodeIDInSlHolder(nodeID);
    if (holderNo < 0) {
        showMessage(QStringLiteral("Error HolderNo=-1"));
        showMessage(QStringLiteral(
            "Ошибка! Элемент списка истории не соответствует  ни одной позиции в справочнике!"));
        return false;
    }
    KordoType::TNodeRec r;
    KordoFun::PrepareSlHolderString(Tree.SlHolder[holderNo], r);
    if (!GoToHolderLine(holderNo, r.Level)) {
        showMessage(QStringLiteral(
            "Раздел или документ соответствующий выбранному элементу списка истории не найден!"));
        return false;
    }
    return true;
}
