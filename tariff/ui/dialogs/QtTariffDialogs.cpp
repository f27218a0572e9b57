/*
 * Turns each request of the engine into a modal form on the stack and hands its choice back by
 * value. An empty optional means that the user closed the form without choosing.
 */
#include "tariff/ui/dialogs/QtTariffDialogs.h"

#include "tariff/ui/dialogs/TfrmSelLgota.h"
#include "tariff/ui/dialogs/TfrmSelRate.h"
#include "tariff/ui/dialogs/TfrmSubstCode.h"

#include <QApplication>

namespace KordoTariff {

std::optional<TariffDialogs::RateChoiceAnswer>
QtTariffDialogs::SelectRate(const TariffDialogs::RateChoiceRequest& request) {
    TfrmSelRate dlg(request, QApplication::activeWindow());
    if (dlg.exec() != TfrmSelRate::mrOk)
        return std::nullopt;
    return dlg.Answer();
}

std::optional<TariffDialogs::SubstCodeAnswer>
QtTariffDialogs::SelectSubstCode(const TariffDialogs::SubstCodeRequest& request) {
    TfrmSubstCode dlg(request, QApplication::activeWindow());
    if (dlg.exec() != 1)
        return std::nullopt;
    return TariffDialogs::SubstCodeAnswer{dlg.ChosenIndex()};
}

std::optional<TariffDialogs::LgotaAnswer>
QtTariffDialogs::SelectLgota(const TariffDialogs::LgotaRequest& request) {
    TfrmSelLgota dlg(QApplication::activeWindow());
    dlg.FillGridLgota(request);
    // The result code is not needed, since Answer() itself tells applied, declined and closed
    // apart.
    dlg.exec();
    return dlg.Answer();
}

void InstallQtTariffDialogs() {
    // setDialogs receives a bare pointer, so the object is static and outlives every call of this
    // function.
    static QtTariffDialogs dialogs;
    TariffDialogs::setDialogs(&dialogs);
}

} // namespace KordoTariff
