/*
 * Installs the calculator's form dialogs and a pay command that opens a fresh modal calculator on
 * each call; its shared pointer keeps the services alive.
 */
#include "calculator/ui/CalculatorCommands.h"

#include "calculator/ui/CalculatorFormDialogs.h"
#include "calculator/ui/TfrmCalcCP.h"

#include <memory>

namespace KordoCalculator {

void InstallCalculatorCommands(MainWindowHooks& hooks) {
    InstallCalculatorFormDialogs();
    std::shared_ptr<const MainWindowServices> services = hooks.Services;
    hooks.CalcPay = [services] {
        TfrmCalcCP calculator(services->mainWindow);
        calculator.exec();
    };
}

} // namespace KordoCalculator
