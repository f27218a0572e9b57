/*
 * Holds the access point through which engine code reaches the installed dialogs, with a default
 * that answers each request with nothing. The default lets callers use dialogs() without testing
 * whether a form was installed.
 */
#include "tariff/dialogs/TariffDialogs.h"

#include "foundation/InstalledDialogs.h"
#include "foundation/ptHtmlFun.h"

namespace TariffDialogs {

namespace {

// Until a form is installed every dialog closes without a choice.
class NoDialogs : public Dialogs {
public:
    std::optional<RateChoiceAnswer> SelectRate(const RateChoiceRequest&) override { return std::nullopt; }
    std::optional<SubstCodeAnswer> SelectSubstCode(const SubstCodeRequest&) override { return std::nullopt; }
    std::optional<LgotaAnswer> SelectLgota(const LgotaRequest&) override { return std::nullopt; }
};

using Installed = InstalledDialogs<Dialogs, NoDialogs>;

} // namespace

QString LgotaRow::Info() const {
    // Converts on each call and stores nothing, so repeated reads repeat the work.
    return ptHtmlFun::KordoHtmlToText(InfoHtml);
}

Dialogs& dialogs() {
    return Installed::get();
}

void setDialogs(Dialogs* d) {
    Installed::set(d);
}

} // namespace TariffDialogs
