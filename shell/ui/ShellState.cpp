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
