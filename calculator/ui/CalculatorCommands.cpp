#include "calculator/ui/CalculatorCommands.h"

#include "calculator/ui/CalculatorFormDialogs.h"
#include "calculator/ui/TfrmCalcCP.h"
#include "foundation/CustVars.h"
#include "tariff/ui/TfrmGoodInfo.h"

#include <QDateEdit>
#include <QRadioButton>

#include <memory>

namespace KordoCalculator {

namespace {

// What the goods card shows, when the main window has made it.
std::optional<TfrmCalcCP::TGoodInfoData> goodInfoData(const QWidget* mainWindow) {
    const auto* card =
        mainWindow ? mainWindow->findChild<TfrmGoodInfo*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!card)
        return std::nullopt;
    TfrmCalcCP::TGoodInfoData d;
    d.KodTnved = CustVars::CurrGoodKodTNVED;
    d.Date = card->edValDate->text();
    d.Import = card->rbImport->isChecked();
    d.Export = card->rbExport->isChecked();
    d.TradeCountryKod = card->GetCountryKodFromComboBox(card->cmbxTradeCountry);
    d.OrCountryKod = card->GetCountryKodFromComboBox(card->cmbxOrCountry);
    d.SendCountryKod = card->GetCountryKodFromComboBox(card->cmbxSendCountry);
    return d;
}

} // namespace

void InstallCalculatorCommands(MainWindowHooks& hooks) {
    InstallCalculatorFormDialogs();
    std::shared_ptr<const MainWindowServices> services = hooks.Services;
    TfrmCalcCP::SetGoodInfoProvider([services] { return goodInfoData(services->mainWindow); });
    hooks.CalcPay = [services] {
        TfrmCalcCP calculator(services->mainWindow);
        calculator.exec();
    };
}

} // namespace KordoCalculator
