#pragma once
// The tariff subsystem's entries of the main window: the extra unit of a tree node, the records of
// the extra-information list at start-up, the register of customs values and the code-correspondence
// window; it also installs the tariff dialogs and the substitution chain of the legal-act engine.

#include "foundation/ui/MainWindowHooks.h"

namespace KordoTariff {

void InstallTariffCommands(MainWindowHooks& hooks);

} // namespace KordoTariff
