#pragma once
// The main window's hook object with every subsystem's entries, one installer per subsystem, as
// the program has them. The shell's own installer runs inside the main window's creation: it fills
// the services the main window offers and wraps the goods-card and unit entries in the main
// window's rules; it fills no other subsystem's entry.

#include "authoring/ui/AuthoringCommands.h"
#include "calculator/ui/CalculatorCommands.h"
#include "foundation/ui/MainWindowHooks.h"
#include "tariff/ui/TariffCommands.h"
#include "viewer/ui/ViewerCommands.h"

inline MainWindowHooks EverySubsystemsCommands() {
    MainWindowHooks hooks;
    KordoViewer::InstallViewerCommands(hooks);
    KordoTariff::InstallTariffCommands(hooks);
    KordoCalculator::InstallCalculatorCommands(hooks);
    KordoAuthoring::InstallAuthoringCommands(hooks);
    return hooks;
}
