#include "calculator/CalculatorDialogs.h"

namespace CalculatorDialogs {

namespace {

class NoDialogs : public Dialogs {
public:
    std::optional<double> AskAvtoUtilSbor(const AvtoUtilSborRequest&) override { return std::nullopt; }
};

NoDialogs noDialogs;
Dialogs* installed = &noDialogs;

} // namespace

Dialogs& dialogs() {
    return *installed;
}

void setDialogs(Dialogs* d) {
    installed = d ? d : &noDialogs;
}

} // namespace CalculatorDialogs
