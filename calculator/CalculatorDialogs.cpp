/*
 * Holds the current calculator dialogs behind dialogs() and setDialogs(), with a fallback that
 * answers the recycling-fee question with std::nullopt, as a cancelled dialog would.
 */
#include "calculator/CalculatorDialogs.h"

#include "foundation/InstalledDialogs.h"

namespace CalculatorDialogs {

namespace {

class NoDialogs : public Dialogs {
public:
    std::optional<double> AskAvtoUtilSbor(const AvtoUtilSborRequest&) override { return std::nullopt; }
};

using Installed = InstalledDialogs<Dialogs, NoDialogs>;

} // namespace

Dialogs& dialogs() {
    return Installed::get();
}

void setDialogs(Dialogs* d) {
    Installed::set(d);
}

} // namespace CalculatorDialogs
