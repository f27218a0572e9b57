#pragma once
// The tree tools' entries of the main window: the editing panel, the menu "Отладка" and the item
// "Обновить дерево" of the menu "Дерево", all shown only in debug mode.

#include "foundation/ui/MainWindowHooks.h"

namespace KordoAuthoring {

void InstallAuthoringCommands(MainWindowHooks& hooks);

} // namespace KordoAuthoring
