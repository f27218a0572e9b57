#pragma once
// The document tree without its painting: the holder list and its index lists, the visible
// rows SlPaint and the navigation over them (open and close a folder, go to a node, find a
// goods code or a node identifier, parents and children of a line). The main window owns one
// KordoTree and draws SlPaint; the selection lives in UGlVar::TreeRec and UGlVar::NodeRec.
//
// A holder line's fields and the parents and children of a line are read by KordoFun
// (foundation/KordoFunHolder.h), the one reader of holder lines.
//
// Every holder index that comes from a list (Level1.slf, Idx1.slf, Stv.slf) or a caller is
// checked against the holder list: an index outside it is skipped, never followed.

#include "foundation/KordoType.h"
#include "foundation/TStringList.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class KordoTree {
public:
    // What the tree asks of its view. Unset callbacks do nothing.
    struct View {
        std::function<void(int rowCount)> setScrollMax;    // the scroll bar's maximum
        std::function<void(int firstRow)> scrollToAndDraw; // set the scroll bar and draw from that row
        std::function<void()> drawFromCurrent;             // draw again from the current scroll position
        std::function<int()> lastWholeRow;                 // the last row drawn whole; -1 when none
        std::function<int()> firstRow;                     // the row drawn at the top
    };

    TStringList SlHolder;    // one line per node, in depth-first order; line index = HolderNo
    TStringList SlLevel1;    // holder indexes of the top-level rows
    TStringList SlIdx1;      // the child index of the top-level rows
    TStringList SlIndex;     // working list: the children of one top-level row
    TStringList SlPaint;     // visible rows: node text, with a KordoFun::TNodeRecObject each
    TStringList slSearchKod; // searched goods codes, newest first
    // Called after slSearchKod changed, so that its owner writes it at once.
    std::function<void()> searchKodChanged;
    void SearchKodChanged() const {
        if (searchKodChanged)
            searchKodChanged();
    }

    View view;

    // Whether rows of a node kind are folders: they open and close, show a book and are painted
    // in the folder font. The one rule for kinds 1, 4 to 8, 12 and 91.
    static bool IsFolderKind(int Kind);
    // Whether rows of a node kind are goods codes (kinds 9 and 10): they show the goods-code icon
    // and enable the goods card.
    static bool IsGoodsCodeKind(int Kind);
    // Click type of a node kind.
    static KordoType::TNodeClickType GetNodeClickType(int Kind);

    // ---- Holder list and index lists

    // Replaces holder line Index by the line of aRec; false when Index is outside the list.
    bool UpdateSlHolderStringsFromNodeRec(int Index, const KordoType::TNodeRec& aRec);
    // Removes the terminal line and every line after it; nothing when there is none.
    void DelBadSlHolderZipString();
    // Sets the section bounds of KordoVar and CustVars from the name=value lines of "Stv.slf".
    // A name that is absent, or whose value is not a whole number, leaves its variable as it was.
    static void SetSpecificTreeVar(const TStringList& Stv);
    // Fills SlIndex with the child indexes listed under ParentNo in SlIdx1; their number.
    int SetIndexListForChildNode(int ParentNo, int Level);

    // ---- Visible rows

    // Rebuilds SlPaint as the top level from SlLevel1, all closed and unselected.
    bool FillSlPaintByHighLevelNode();
    // The holder lines of the open rows, in row order.
    QList<int> OpenHolderLines() const;
    // Rebuilds SlPaint as the top level with the rows of the holder lines in `open` opened, each
    // whose parents are open as well; unselected.
    void FillSlPaintWithOpen(const QSet<int>& open);
    void OpenNode(int HolderNo, int PaintNo, bool IsSelect, bool IsExpanded,
                  KordoType::TNodeClickType ClickType, bool UsePaintNo, int Level);
    // Opens the row of UGlVar::NodeRec by scanning the holder list (also for top-level rows).
    void OpenSelTreeNode(int HolderNo, int PaintNo);
    void CloseNode(int PaintNo, int Level, bool IsExpanded, KordoType::TNodeClickType ClickType);
    // Clears the selection, rebuilds the top level, scrolls to the top and draws.
    void CloseTree();

    // Menu "Дерево": open and close the current node, close the whole tree.
    void OpenCurrentNodeCommand();
    void CloseCurrentNodeCommand();
    void CloseAllTreeCommand();

    // ---- Navigation

    bool GoToSpecifyStringInTree(int HolderNo, const QString& s, int Level);
    bool FindKodTNVED10FromTree(const QString& GoodKod, bool sm);
    bool FindIDFromTree(const QString& NodeID, bool sm);
    int FindHolderNoByNodeIDInSlHolder(int NodeID) const;
    static int FindItemByHolderNo(const TStringList& Sl, int HolderNo);
    static bool SetSelFlagForNode(TStringList& Sl, int PaintNo, bool Flag);
    void ClearSelMarkerInSlPaint();
    static bool IsOpenNodesInTree(const TStringList& Sl);
    void PrepareVertScrollBar(const TStringList& Sl);
    static int CalcFirstStringWhenPaintBuildTree(int PaintNo);

private:
    // The children that SlIdx1 lists under top-level line HolderNo (indexes outside the holder
    // list skipped). False when they do not fit the holder list: a child that is no level-2 line
    // after HolderNo, or a line of level 1 or no level at all between HolderNo and its last listed
    // child. The damage is said the first time it is found.
    bool listedChildren(int HolderNo, QList<int>& children);
    void insertRow(int at, int holderNo);
    bool goToAndShow(int target);
    bool validHolder(int i) const { return i >= 0 && i < SlHolder.Count(); }

    bool indexMisfitSaid_ = false;
};
