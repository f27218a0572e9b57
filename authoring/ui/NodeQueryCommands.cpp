/*
 * Looks up relatives of one node through KordoFun and shows the answer as text. Each tree query
 * passes the holder list with the node's holder number and level, taken from a global record at
 * the moment of the call, so the records must be up to date before a query runs.
 */
#include "authoring/ui/NodeQueryCommands.h"

#include "foundation/KordoFunHolder.h"
#include "foundation/UGlVar.h"
#include "platform/ui/Ui.h"

using platform::ui::showMessage;

namespace NodeQueryCommands {

namespace {

// Returns a reference, so the fallback must outlive the call; hence the static empty list. With no
// holder list the queries search an empty one instead of dereferencing null.
const TStringList& holder(const MainWindowTree& tree) {
    static const TStringList none;
    return tree.SlHolder ? *tree.SlHolder : none;
}

} // namespace

void ShowRootParent(const MainWindowTree& tree) {
    const KordoType::TNodeRec& n = UGlVar::NodeRec;
    KordoType::TNodeRec r;
    // The condition is evaluated first and fills r, so r.Text is read only after a successful
    // lookup. Otherwise the message is empty.
    showMessage(KordoFun::GetRootParentForNode(holder(tree), n.HolderNo, r, n.Level) ? r.Text : QString());
}

void ShowParent(const MainWindowTree& tree) {
    const KordoType::TNodeRec& n = UGlVar::NodeRec;
    KordoType::TNodeRec r;
    showMessage(KordoFun::GetParentForNode(holder(tree), n.HolderNo, r, n.Level) ? r.Text : QString());
}

void ShowAllParents(const MainWindowTree& tree) {
    const KordoType::TNodeRec& n = UGlVar::NodeRec;
    const TStringList parents = KordoFun::GetAllParentsForNode(holder(tree), n.HolderNo, n.Level);
    QString text;
    for (int i = 0; i < parents.Count(); ++i)
        text += parents[i] + QLatin1Char('\n');
    // Each parent ends with a line feed, so parents A and B give "A", "B" on two lines; an empty
    // list gets its own message.
    showMessage(parents.Count() ? text : QStringLiteral("No Parent!"));
}

void HasChild(const MainWindowTree& tree) {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    // Without a selection the lookup is skipped and the answer is "No!".
    const bool has = t.Selected && KordoFun::IsNodeHasChild(holder(tree), t.SelNodeHolderNo, t.SelNodeLevel);
    showMessage(has ? QStringLiteral("Yes!") : QStringLiteral("No!"));
}

void ShowNodeChild(const MainWindowTree& tree) {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!t.Selected)
        return;
    showMessage(KordoFun::GetNodeChild(holder(tree), t.SelNodeHolderNo, t.SelNodeLevel).Text());
}

void ShowAllChild(const MainWindowTree& tree) {
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!t.Selected)
        return;
    QString text;
    {
        // The inner block ends the wait cursor before the message box opens.
        platform::ui::WaitCursorScope wait;
        text = KordoFun::GetAllChildForNode(holder(tree), t.SelNodeHolderNo, t.SelNodeLevel).Text();
    }
    showMessage(text);
}

void SlPaintCount(const MainWindowTree& tree) {
    showMessage(QString::number(tree.SlPaint ? tree.SlPaint->Count() : 0));
}

void ShowUnitCodes() {
    showMessage(UGlVar::TreeRec.SelNodeKodDEI + QStringLiteral(" - ") + UGlVar::NodeRec.KodDEI);
}

} // namespace NodeQueryCommands
