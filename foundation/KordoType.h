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
