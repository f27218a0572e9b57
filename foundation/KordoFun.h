#pragma once
// Routines on tree nodes.

#include "foundation/KordoType.h"

namespace KordoFun {

// Level, Kind, HolderNo, Height := 0; ClickType := NotAssigned; Visible, Expanded, Selected :=
// false; every text := ""; NodeRect := (10000, 10000, 10000, 10000); PaintNo := -1.
// NodeID keeps its value.
void ClearNodeRec(KordoType::TNodeRec& node);

} // namespace KordoFun
