/*
 * Resets a tree node record in place, so that one record can be reused for many holder lines.
 * NodeID is the exception: a caller that reuses a record must set it itself, as the holder-line
 * parser does.
 */
#include "foundation/KordoFun.h"

namespace KordoFun {

void ClearNodeRec(KordoType::TNodeRec& node) {
    node.Level = 0;
    node.Kind = 0;
    node.ClickType = KordoType::NotAssigned;
    node.Visible = false;
    node.FileName.clear();
    node.KodTNVED.clear();
    node.KodDEI.clear();
    node.DocNo.clear();
    node.DocDate.clear();
    node.MuNo.clear();
    node.MuDate.clear();
    node.Org.clear();
    node.VidDejt.clear();
    node.TipDoc.clear();
    node.Text.clear();
    node.HolderNo = 0;
    node.NodeRect = TRect{10000, 10000, 10000, 10000};
    node.Expanded = false;
    node.PaintNo = -1;
    node.Selected = false;
    node.Height = 0;
}

} // namespace KordoFun
