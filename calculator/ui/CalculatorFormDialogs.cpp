/*
 * Asks for the recycling fee through a modal form: result 1 returns the number entered, anything
 * else nullopt, so a confirmed 0 differs from a cancel.
 */
#include "calculator/ui/CalculatorFormDialogs.h"

#include "calculator/ui/TfrmAvtoUtilSbor.h"

namespace KordoCalculator {

std::optional<double>
CalculatorFormDialogs::AskAvtoUtilSbor(const CalculatorDialogs::AvtoUtilSborRequest& request) {
    TfrmAvtoUtilSbor form(request.MinZp, request.G33, parent_);
    if (form.exec() != 1)
        return std::nullopt;
    return form.KolBRV();
}

void InstallCalculatorFormDialogs() {
    static CalculatorFormDialogs dialogs;
    CalculatorDialogs::setDialogs(&dialogs);
}

} // namespace KordoCalculator
