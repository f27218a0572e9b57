#pragma once
// The node queries of the menu "Отладка" and the editing panel: the parents of the node
// under work (UGlVar::NodeRec), the children of the selected node (UGlVar::TreeRec), the number
// of visible rows and the two unit codes. Each reports through a message box and changes nothing.

#include "foundation/ui/MainWindowHooks.h"

namespace NodeQueryCommands {

void ShowRootParent(const MainWindowTree& tree); // "Показать корневого родителя узла"
void ShowParent(const MainWindowTree& tree);     // "Показать родителя узла"
void ShowAllParents(const MainWindowTree& tree); // "Показать всех родителей узла"
void HasChild(const MainWindowTree& tree);       // "Есть дочерние узлы?"
void ShowNodeChild(const MainWindowTree& tree); // "Показать дочерние узлы верхнего уровня"
void ShowAllChild(const MainWindowTree& tree); // "Показать все дочерние узлы"
void SlPaintCount(const MainWindowTree& tree); // "SlPaint.Count"
void ShowUnitCodes();                          // "T"

} // namespace NodeQueryCommands
