#pragma once
// Types of the document tree.

#include "foundation/TRect.h"

#include <QString>
#include <cstdint>

namespace KordoType {

// What a click on a node does.
enum TNodeClickType : std::uint8_t {
    NotAssigned = 0,
    Expanding = 1,       // a folder that opens and closes
    DocShow = 2,         // a node that shows a document
    StrNode = 3,         // a plain text node
    nctShowReestrTC = 4, // a node that opens the online register
};

// Node kinds, field 2 of a holder line. Kinds 5 to 8 and 12 are folders with no rule of their own;
// a kind the list lacks is a plain node. Kinds 91 to 99 belong to the personal folder.
enum TNodeKind : int {
    nkFolder = 1,
    nkExcludedDoc = 2, // a document shown with the crossed-out sheet
    nkDoc = 3,
    nkCodeGroup = 4, // a folder of the nomenclature that keeps its goods code
    nkFolder5 = 5,
    nkFolder6 = 6,
    nkFolder7 = 7,
    nkFolder8 = 8,
    nkGoodsCode = 9,  // a goods code whose line keeps no code
    nkGoodsItem = 10, // a goods code that keeps its code and an extra unit of measure
    nkPlainNode = 11,
    nkFolder12 = 12,
    nkMyFolder = 91, // the personal folder
    nkMyDoc = 92,    // a document the user added to it
    nkReestrTC = 93, // opens the online register of customs values
    nkMyNode94 = 94,
    nkMyNode95 = 95,
    nkMyNode96 = 96,
    nkMyNode97 = 97,
    nkMyNode98 = 98,
    nkMyNode99 = 99,
    nkMyFirst = nkMyFolder,
    nkMyLast = nkMyNode99,
};

// One tree node: the seven fields of its holder line and its drawing state.
struct TNodeRec {
    int Level = 0;                          // field 1
    int Kind = 0;                           // field 2
    TNodeClickType ClickType = NotAssigned; // derived from Kind when the node becomes a visible row
    bool Visible = false;                   // the record is a visible row
    QString FileName;                       // field 3, as stored
    QString KodTNVED;                       // field 4, trimmed, kinds 4 and 10 only
    QString KodDEI;                         // field 5, trimmed
    int NodeID = 0;                         // field 6
    // Document attributes; the holder line does not fill them.
    QString DocNo;
    QString DocDate;
    QString MuNo;
    QString MuDate;
    QString Org;
    QString VidDejt;
    QString TipDoc;
    QString Text;     // field 7
    int HolderNo = 0; // index of the line in the holder list
    TRect NodeRect;   // where the row was last drawn
    bool Expanded = false;
    int PaintNo = 0; // index of the row in the visible list
    bool Selected = false;
    int Height = 0; // height of the row's text as last drawn
};

} // namespace KordoType
