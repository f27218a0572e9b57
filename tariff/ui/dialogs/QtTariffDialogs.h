#pragma once
// The program's answers to the tariff dialogs that engine code opens: each request shows its form
// modally over the active window.

#include "tariff/dialogs/TariffDialogs.h"

namespace KordoTariff {

class QtTariffDialogs : public TariffDialogs::Dialogs {
public:
    std::optional<TariffDialogs::RateChoiceAnswer>
    SelectRate(const TariffDialogs::RateChoiceRequest& request) override;
    std::optional<TariffDialogs::SubstCodeAnswer>
    SelectSubstCode(const TariffDialogs::SubstCodeRequest& request) override;
    std::optional<TariffDialogs::LgotaAnswer>
    SelectLgota(const TariffDialogs::LgotaRequest& request) override;
};

// Installs the program's dialogs (once; they live until exit).
void InstallQtTariffDialogs();

} // namespace KordoTariff
