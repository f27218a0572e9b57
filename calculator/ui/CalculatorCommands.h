#pragma once
// The calculator's entry in the main window: the customs calculator, shown modally.

#include "foundation/ui/MainWindowHooks.h"

namespace KordoCalculator {

void InstallCalculatorCommands(MainWindowHooks& hooks);

} // namespace KordoCalculator
