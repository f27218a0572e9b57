#include "tariff/TariffDialogs.h"

namespace TariffDialogs {

namespace {

// Until a form is installed every dialog closes without a choice.
class NoDialogs : public Dialogs {
public:
    std::optional<RateChoiceAnswer> SelectRate(const RateChoiceRequest&) override { return std::nullopt; }
    std::optional<SubstCodeAnswer> SelectSubstCode(const SubstCodeRequest&) override { return std::nullopt; }
    std::optional<LgotaAnswer> SelectLgota(const LgotaRequest&) override { return std::nullopt; }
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

} // namespace TariffDialogs
