#pragma once
// The document tree without its painting: the holder list and its index lists, the visible
// rows SlPaint and the navigation over them (open and close a folder, go to a node, find a
// goods code or a node identifier, parents and children of a line). The main window owns one
// KordoTree and draws SlPaint; the selection lives in UGlVar::TreeRec and UGlVar::NodeRec.
//
// Every holder index that comes from a list (Level1.slf, Idx1.slf, Stv.slf) or a caller is
// checked against the holder list: an index outside it is skipped, never followed.

#include "foundation/KordoType.h"
#include "foundation/TStringList.h"

#include <QString>
#include <functional>

class KordoTree {
public:
    // What the tree asks of its view. Unset callbacks do nothing.
    struct View {
        std::function<void(int rowCount)> setScrollMax;    // the scroll bar's maximum
        std::function<void(int firstRow)> scrollToAndDraw; // set the scroll bar and draw from that row
        std::function<void()> drawFromCurrent;             // draw again from the current scroll position
    };

    TStringList SlHolder;    // one line per node, in depth-first order; line index = HolderNo
    TStringList SlLevel1;    // holder indexes of the top-level rows
    TStringList SlIdx1;      // the child index of the top-level rows
    TStringList SlIndex;     // working list: the children of one top-level row
    TStringList SlPaint;     // visible rows: node text, with a KordoFun::TNodeRecObject each
    TStringList slSearchKod; // searched goods codes, newest first

    View view;

    // Click type of a node kind.
    static KordoType::TNodeClickType GetNodeClickType(int Kind);

    // ---- Holder list and index lists

    // Field 4 and field 5 of a line, as stored; empty when the line lacks the separators.
    static QString GetNodeKodTNVED(const QString& S);
    static QString GetNodeDEI(const QString& S);
    // Field 6 as stored, with the positions of the fifth and sixth "|" (0 when missing).
    static QString GetNodeID(const QString& S, int& Pos5, QString& Text, int& Pos6);
    // Field 2 as an integer; 11111 when it is not one.
    static int GetNodeIntKind(const QString& S);
    // The holder line of a record, seven fields joined by "|".
    static QString GetSlHolderStringsFromNodeRec(const KordoType::TNodeRec& aRec);
    // Replaces holder line Index by the line of aRec; false when Index is outside the list.
    bool UpdateSlHolderStringsFromNodeRec(int Index, const KordoType::TNodeRec& aRec);
    static int GetCountRazdelitelInString(const QString& S);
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

    // ---- Parents and children of a holder line

    // The parent of line HolderNo of Sl into Result (Level, HolderNo, Text); true when found.
    // For Level 1 the result is level 0 with the text "No Parent". Without a parent line the
    // result is left as the caller gave it and the answer is false.
    static bool GetParentForNode(const TStringList& Sl, int HolderNo, KordoType::TNodeRec& Result, int Level);
    // Every ancestor, nearest first: lines are their texts, objects their records.
    static TStringList GetAllParentsForNode(const TStringList& Sl, int HolderNo, int Level);
    static bool GetRootParentForNode(const TStringList& Sl, int HolderNo, KordoType::TNodeRec& Result,
                                     int Level);
    bool IsNodeHasChild(int HolderNo, int Level) const;
    TStringList GetNodeChild(int HolderNo, int Level) const;
    TStringList GetAllChildForNode(int HolderNo, int Level) const;

private:
    void insertRow(int at, int holderNo);
    bool goToAndShow(int target);
    bool validHolder(int i) const { return i >= 0 && i < SlHolder.Count(); }
};
