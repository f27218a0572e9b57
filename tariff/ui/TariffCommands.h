#pragma once
// The tariff subsystem's entries of the main window: the extra unit of a tree node, the records of
// the extra-information list at start-up, and the register of customs values.

#include "foundation/ui/MainWindowHooks.h"

namespace KordoTariff {

void InstallTariffCommands(MainWindowHooks& hooks);

} // namespace KordoTariff
