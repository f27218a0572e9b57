#include "shell/ui/ShellState.h"

#include "foundation/KordoFunHolder.h"
#include "foundation/KordoType.h"
#include "platform/ui/Ui.h"

bool ShellState::GoToHolderLine(int holderNo, int level) {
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
