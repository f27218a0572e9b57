#include "shell/KordoTree.h"

#include "foundation/CustVars.h"
#include "foundation/DamagedData.h"
#include "foundation/KordoConst.h"
#include "foundation/KordoFun.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "platform/ui/Ui.h"
#include "shell/KordoTreeLoader.h"

#include <exception>
#include <memory>
#include <utility>

using KordoFun::NodeRecOf;
using KordoFun::PrepareSlHolderString;
using KordoFun::TNodeRecObject;
using KordoType::TNodeClickType;
using KordoType::TNodeRec;

namespace {

// The decimal holder index of an index-list line; -1 when the line is not a whole number.
int indexOfLine(const QString& line) {
    int v = -1;
    return SysUtils::TryStrToInt(line, v) ? v : -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Holder list and index lists

bool KordoTree::IsFolderKind(int Kind) {
    switch (Kind) {
    case KordoType::nkFolder:
    case KordoType::nkCodeGroup:
    case KordoType::nkFolder5:
    case KordoType::nkFolder6:
    case KordoType::nkFolder7:
    case KordoType::nkFolder8:
    case KordoType::nkFolder12:
    case KordoType::nkMyFolder:
        return true;
    default:
        return false;
    }
}

bool KordoTree::IsGoodsCodeKind(int Kind) {
    return Kind == KordoType::nkGoodsCode || Kind == KordoType::nkGoodsItem;
}

TNodeClickType KordoTree::GetNodeClickType(int Kind) {
    if (IsFolderKind(Kind))
        return KordoType::Expanding;
    if (IsGoodsCodeKind(Kind))
        return KordoType::DocShow;
    switch (Kind) {
    case KordoType::nkExcludedDoc:
    case KordoType::nkDoc:
    case KordoType::nkMyDoc:
        return KordoType::DocShow;
    case KordoType::nkReestrTC:
        return KordoType::nctShowReestrTC;
    default:
        return KordoType::StrNode;
    }
}

bool KordoTree::UpdateSlHolderStringsFromNodeRec(int Index, const TNodeRec& aRec) {
    if (!validHolder(Index))
        return false;
    SlHolder.SetStrings(Index, KordoFun::GetSlHolderStringsFromNodeRec(aRec));
    return true;
}

void KordoTree::DelBadSlHolderZipString() {
    int at = -1;
    for (int i = 0; i < SlHolder.Count() && at < 0; ++i)
        if (SlHolder[i] == KordoConst::TerminatedString)
            at = i;
    if (at < 0)
        return;
    while (SlHolder.Count() > at)
        SlHolder.Delete(SlHolder.Count() - 1);
}

void KordoTree::SetSpecificTreeVar(const TStringList& Stv) {
    auto set = [&](const QString& name, std::initializer_list<int*> vars) {
        if (Stv.IndexOfName(name) < 0)
            return;
        int v = 0;
        if (!SysUtils::TryStrToInt(Stv.Values(name), v))
            return;
        for (int* var : vars)
            *var = v;
    };
    set(KordoConst::StartTNVED2017NodeID, {&KordoVar::TNVED2017StartNo});
    set(KordoConst::EndTNVED2017NodeID, {&KordoVar::TNVED2017EndNo});
    set(KordoConst::StartTNVED2022NodeID, {&KordoVar::TNVED2022StartNo});
    set(KordoConst::EndTNVED2022NodeID, {&KordoVar::TNVED2022EndNo});
    set(KordoConst::StartTNVED2025NodeID, {&KordoVar::TNVED2025StartNo, &CustVars::TNVED10StartNo});
    set(KordoConst::EndTNVED2025NodeID, {&KordoVar::TNVED2025EndNo, &CustVars::TNVED10EndNo});
    set(KordoConst::MyFolderID, {&KordoVar::MyFolderNo});
}

int KordoTree::SetIndexListForChildNode(int ParentNo, int /*Level*/) {
    SlIndex.Clear();
    const QString key = QString::number(ParentNo);
    int i = 0;
    while (i < SlIdx1.Count() && SlIdx1[i] != key)
        ++i;
    for (++i; i < SlIdx1.Count() && SlIdx1[i] != KordoConst::Razdelitel; ++i)
        SlIndex.Add(SlIdx1[i]);
    return SlIndex.Count();
}

bool KordoTree::listedChildren(int HolderNo, QList<int>& children) {
    SetIndexListForChildNode(HolderNo, 1);
    int last = HolderNo;
    bool fits = true;
    for (int i = 0; i < SlIndex.Count(); ++i) {
        const int h = indexOfLine(SlIndex[i]);
        if (!validHolder(h))
            continue;
        children << h;
        fits = fits && h > HolderNo && KordoFun::GetNodeLevel(SlHolder[h]) == 2;
        last = qMax(last, h);
    }
    // The levels of the lines up to the last child: read now, when the block is opened, and not
    // when the lists are loaded.
    for (int i = HolderNo + 1; fits && i < last; ++i)
        fits = KordoFun::GetNodeLevel(SlHolder[i]) > 1;
    if (!fits && !indexMisfitSaid_) {
        indexMisfitSaid_ = true;
        platform::ui::showMessage(DamagedData::DamagedDataMessage(
            {KordoTreeLoader::IndexListsNotFittingFault({QStringLiteral("Idx1.slf")})}));
    }
    return fits;
}

// ---------------------------------------------------------------------------------------------
// Visible rows

void KordoTree::insertRow(int at, int holderNo) {
    auto obj = std::make_shared<TNodeRecObject>();
    TNodeRec& r = obj->Rec;
    PrepareSlHolderString(SlHolder[holderNo], r);
    r.HolderNo = holderNo;
    r.PaintNo = at;
    r.Visible = true;
    r.Expanded = false;
    r.Selected = false;
    r.ClickType = GetNodeClickType(r.Kind);
    if (at >= SlPaint.Count()) {
        SlPaint.AddObject(r.Text, obj);
        return;
    }
    TStringList one;
    one.AddObject(r.Text, obj);
    SlPaint.InsertStrings(at, std::move(one));
}

bool KordoTree::FillSlPaintByHighLevelNode() {
    SlPaint.Clear();
    for (int i = 0; i < SlLevel1.Count(); ++i) {
        const int h = indexOfLine(SlLevel1[i]);
        if (validHolder(h))
            insertRow(SlPaint.Count(), h);
    }
    return true;
}

QList<int> KordoTree::OpenHolderLines() const {
    QList<int> open;
    for (int i = 0; i < SlPaint.Count(); ++i)
        if (const TNodeRec* r = NodeRecOf(SlPaint, i); r && r->Expanded)
            open << r->HolderNo;
    return open;
}

void KordoTree::FillSlPaintWithOpen(const QSet<int>& open) {
    FillSlPaintByHighLevelNode();
    // An opened row's children follow it at once, so one pass opens every level.
    for (int i = 0; i < SlPaint.Count(); ++i)
        if (const TNodeRec* r = NodeRecOf(SlPaint, i); r && open.contains(r->HolderNo))
            OpenNode(r->HolderNo, i, false, false, r->ClickType, true, r->Level);
}

void KordoTree::OpenNode(int HolderNo, int PaintNo, bool IsSelect, bool IsExpanded, TNodeClickType ClickType,
                         bool UsePaintNo, int Level) {
    const int row = UsePaintNo ? PaintNo : FindItemByHolderNo(SlPaint, HolderNo);
    TNodeRec* r = NodeRecOf(SlPaint, row);
    if (!r)
        return;
    r->Expanded = true;
    r->Selected = IsSelect;
    if (ClickType != KordoType::Expanding || IsExpanded)
        return;

    // A top-level row's children come from the child index, unless the index proves not to fit the
    // holder list: then, as for every other row, from the holder lines that follow it.
    QList<int> children;
    const bool listed = Level == 1 && HolderNo != KordoVar::MyFolderNo && listedChildren(HolderNo, children);
    if (!listed && validHolder(HolderNo)) {
        children.clear();
        for (int i = HolderNo + 1; i < SlHolder.Count(); ++i) {
            const int level = KordoFun::GetNodeLevel(SlHolder[i]);
            if (level <= Level)
                break;
            if (level == Level + 1)
                children << i;
        }
    }
    TStringList rows;
    for (int k = 0; k < children.size(); ++k) {
        auto obj = std::make_shared<TNodeRecObject>();
        TNodeRec& c = obj->Rec;
        PrepareSlHolderString(SlHolder[children.at(k)], c);
        c.HolderNo = children.at(k);
        c.PaintNo = row + 1 + k;
        c.Visible = true;
        c.ClickType = GetNodeClickType(c.Kind);
        rows.AddObject(c.Text, obj);
    }
    if (!rows.Count())
        return;
    SlPaint.InsertStrings(row + 1, std::move(rows));
}

void KordoTree::OpenSelTreeNode(int HolderNo, int PaintNo) {
    TNodeRec& n = UGlVar::NodeRec;
    int row = PaintNo;
    if (const TNodeRec* r = NodeRecOf(SlPaint, row); !r || r->HolderNo != HolderNo)
        row = FindItemByHolderNo(SlPaint, HolderNo);
    TNodeRec* r = NodeRecOf(SlPaint, row);
    if (!r || !validHolder(HolderNo))
        return;
    if (n.ClickType == KordoType::Expanding && !n.Expanded) {
        TStringList rows;
        for (int i = HolderNo + 1; i < SlHolder.Count(); ++i) {
            const int level = KordoFun::GetNodeLevel(SlHolder[i]);
            if (level <= n.Level)
                break;
            if (level != n.Level + 1)
                continue;
            auto obj = std::make_shared<TNodeRecObject>();
            TNodeRec& c = obj->Rec;
            PrepareSlHolderString(SlHolder[i], c);
            c.HolderNo = i;
            c.PaintNo = row + 1 + rows.Count();
            c.Visible = true;
            c.ClickType = GetNodeClickType(c.Kind);
            rows.AddObject(c.Text, obj);
        }
        if (rows.Count())
            SlPaint.InsertStrings(row + 1, std::move(rows));
        r = NodeRecOf(SlPaint, row);
    }
    n.Expanded = true;
    r->Expanded = true;
    UGlVar::TreeRec.Selected = true;
    UGlVar::TreeRec.SelNodeClickType = KordoType::Expanding;
    UGlVar::TreeRec.SelNodeExpanded = true;
}

void KordoTree::CloseNode(int PaintNo, int Level, bool IsExpanded, TNodeClickType ClickType) {
    TNodeRec* r = NodeRecOf(SlPaint, PaintNo);
    if (!r)
        return;
    if (ClickType == KordoType::Expanding && IsExpanded) {
        int n = 0;
        while (PaintNo + 1 + n < SlPaint.Count() && KordoFun::GetNodeLevel(SlPaint, PaintNo + 1 + n) > Level)
            ++n;
        if (n > 0) {
            SlPaint.DeleteRange(PaintNo + 1, n);
            r = NodeRecOf(SlPaint, PaintNo);
        }
    }
    r->Expanded = false;
}

void KordoTree::CloseTree() {
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    t.Selected = false;
    t.SelNodeLevel = t.SelNodeKind = t.SelNodePaintNo = t.SelNodeHolderNo = t.SelNodeNodeID = -1;
    t.SelNodeFile.clear();
    t.SelNodeKodTNVED.clear();
    t.SelNodeKodDEI.clear();
    t.SelNodeText.clear();
    t.SelNodeClickType = KordoType::NotAssigned;
    FillSlPaintByHighLevelNode();
    if (view.scrollToAndDraw)
        view.scrollToAndDraw(0);
}

void KordoTree::OpenCurrentNodeCommand() {
    platform::ui::WaitCursorScope wait;
    OpenSelTreeNode(UGlVar::NodeRec.HolderNo, FindItemByHolderNo(SlPaint, UGlVar::NodeRec.HolderNo));
    PrepareVertScrollBar(SlPaint);
    if (view.drawFromCurrent)
        view.drawFromCurrent();
}

void KordoTree::CloseCurrentNodeCommand() {
    platform::ui::WaitCursorScope wait;
    TNodeRec& n = UGlVar::NodeRec;
    CloseNode(FindItemByHolderNo(SlPaint, n.HolderNo), n.Level, n.Expanded, n.ClickType);
    n.Expanded = false;
    UGlVar::TreeRec.Selected = true;
    UGlVar::TreeRec.SelNodeClickType = KordoType::Expanding;
    UGlVar::TreeRec.SelNodeExpanded = false;
    PrepareVertScrollBar(SlPaint);
    if (view.drawFromCurrent)
        view.drawFromCurrent();
}

void KordoTree::CloseAllTreeCommand() {
    platform::ui::WaitCursorScope wait;
    CloseTree();
    UGlVar::ClearTreeRecForSelNodeInfo();
    KordoFun::ClearNodeRec(UGlVar::NodeRec);
}

// ---------------------------------------------------------------------------------------------
// Navigation

bool KordoTree::GoToSpecifyStringInTree(int HolderNo, const QString& /*s*/, int Level) {
    try {
        const TStringList parents = KordoFun::GetAllParentsForNode(SlHolder, HolderNo, Level);
        for (int i = parents.Count() - 1; i >= 0; --i) {
            const TNodeRec* p = NodeRecOf(parents, i);
            const int row = p ? FindItemByHolderNo(SlPaint, p->HolderNo) : -1;
            const TNodeRec* r = NodeRecOf(SlPaint, row);
            if (!r)
                continue; // an ancestor without a visible row is skipped
            OpenNode(p->HolderNo, row, false, r->Expanded, r->ClickType, true, r->Level);
        }
        return SetSelFlagForNode(SlPaint, FindItemByHolderNo(SlPaint, HolderNo), true);
    } catch (const std::exception&) {
        platform::ui::showMessage(QStringLiteral("Error in GoToSpecifyStringInTree"));
        return false;
    }
}

bool KordoTree::goToAndShow(int target) {
    try {
        ClearSelMarkerInSlPaint();
    } catch (const std::exception&) {
        // a failure to clear the old marks does not stop the go-to
    }
    TNodeRec r;
    PrepareSlHolderString(SlHolder[target], r);
    if (!GoToSpecifyStringInTree(target, r.Text, r.Level))
        return false;
    PrepareVertScrollBar(SlPaint);
    const int first = CalcFirstStringWhenPaintBuildTree(FindItemByHolderNo(SlPaint, target));
    if (view.scrollToAndDraw)
        view.scrollToAndDraw(first);
    return true;
}

bool KordoTree::FindKodTNVED10FromTree(const QString& GoodKod, bool sm) {
    platform::ui::WaitCursorScope wait;
    const QString kod = SysUtils::Trim(GoodKod);
    int target = -1;
    try {
        const int last = qMin(CustVars::TNVED10EndNo, SlHolder.Count() - 1);
        for (int i = qMax(CustVars::TNVED10StartNo, 0); i <= last && target < 0 && !kod.isEmpty(); ++i)
            if (KordoFun::GetNodeKodTNVED(SlHolder[i]).startsWith(kod))
                target = i;
    } catch (const std::exception&) {
        if (sm)
            platform::ui::showMessage(QStringLiteral("Error in ActBtnSearchKodExecute - if FindKod=true"));
        target = -1;
    }
    if (target >= 0 && goToAndShow(target)) {
        if (slSearchKod.IndexOf(GoodKod) < 0) {
            slSearchKod.Insert(0, GoodKod);
            SearchKodChanged();
        }
        return true;
    }
    if (sm)
        platform::ui::showMessage(QStringLiteral("Искомый Код ТНВЭД не найден!"));
    return false;
}

bool KordoTree::FindIDFromTree(const QString& NodeID, bool sm) {
    platform::ui::WaitCursorScope wait;
    const QString id = SysUtils::Trim(NodeID);
    int target = -1;
    try {
        for (int i = 0; i < SlHolder.Count() && target < 0 && !id.isEmpty(); ++i) {
            int p5 = 0, p6 = 0;
            QString text;
            if (KordoFun::GetNodeID(SlHolder[i], p5, text, p6) == id && p6 > 0)
                target = i;
        }
    } catch (const std::exception&) {
        if (sm)
            platform::ui::showMessage(QStringLiteral("Error in FindIDFromTree!"));
        target = -1;
    }
    if (target >= 0 && goToAndShow(target))
        return true;
    if (sm)
        platform::ui::showMessage(QStringLiteral("Искомый ID не найден!"));
    return false;
}

int KordoTree::FindHolderNoByNodeIDInSlHolder(int NodeID) const {
    TNodeRec r;
    for (int i = 0; i < SlHolder.Count(); ++i)
        if (PrepareSlHolderString(SlHolder[i], r).NodeID == NodeID)
            return i;
    return -1;
}

int KordoTree::FindItemByHolderNo(const TStringList& Sl, int HolderNo) {
    for (int i = 0; i < Sl.Count(); ++i)
        if (const TNodeRec* r = NodeRecOf(Sl, i); r && r->HolderNo == HolderNo)
            return i;
    return -1;
}

bool KordoTree::SetSelFlagForNode(TStringList& Sl, int PaintNo, bool Flag) {
    TNodeRec* r = NodeRecOf(Sl, PaintNo);
    if (!r)
        return false;
    r->Selected = Flag;
    UGlVar::TTreeRec& t = UGlVar::TreeRec;
    if (!Flag) {
        UGlVar::ClearTreeRecForSelNodeInfo();
        return true;
    }
    t.Selected = true;
    t.SelNodeLevel = r->Level;
    t.SelNodeKind = r->Kind;
    t.SelNodeText = r->Text;
    t.SelNodeHolderNo = r->HolderNo;
    t.SelNodeNodeID = r->NodeID;
    t.SelNodeClickType = r->ClickType;
    t.SelNodeFile = r->FileName;
    t.SelNodeKodTNVED = r->KodTNVED;
    t.SelNodeKodDEI = r->KodDEI;
    t.SelNodePaintNo = PaintNo;
    t.SelNodeExpanded = r->Expanded;
    // The node the commands act on (open, close, node information) is the one marked, however
    // it was reached.
    UGlVar::NodeRec = *r;
    UGlVar::NodeRec.Selected = true;
    return true;
}

void KordoTree::ClearSelMarkerInSlPaint() {
    for (int i = 0; i < SlPaint.Count(); ++i)
        if (TNodeRec* r = NodeRecOf(SlPaint, i))
            r->Selected = false;
}

bool KordoTree::IsOpenNodesInTree(const TStringList& Sl) {
    for (int i = 0; i < Sl.Count(); ++i)
        if (const TNodeRec* r = NodeRecOf(Sl, i); r && r->Level > 1)
            return true;
    return false;
}

void KordoTree::PrepareVertScrollBar(const TStringList& Sl) {
    if (view.setScrollMax)
        view.setScrollMax(Sl.Count());
}

int KordoTree::CalcFirstStringWhenPaintBuildTree(int PaintNo) {
    return qMax(PaintNo - 3, 0);
}
