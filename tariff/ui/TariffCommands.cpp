#include "tariff/ui/TariffCommands.h"

#include "foundation/UGlVar.h"
#include "tariff/CustFunSubst.h"
#include "tariff/TariffMainWindow.h"
#include "tariff/ui/QtTariffDialogs.h"
#include "tariff/ui/TfrmOpShowSubst.h"
#include "tariff/ui/TfrmReestrTC.h"

#include <memory>

namespace KordoTariff {

void InstallTariffCommands(MainWindowHooks& hooks) {
    hooks.EdIzm = [] { TariffMainWindow::ShowExtraUnit(UGlVar::TreeRec.SelNodeKodDEI); };
    hooks.PrepareSlDopInfoWithObjects = &TariffMainWindow::PrepareSlDopInfoWithObjects;
    std::shared_ptr<const MainWindowServices> services = hooks.Services;
    hooks.ShowReestrTC = [services] {
        TfrmReestrTC register_(services->mainWindow);
        register_.exec();
    };
    hooks.ShowSubstCodes = [services] {
        TfrmOpShowSubst frm(services->findGoodsCode, services->mainWindow);
        frm.exec();
    };
    InstallQtTariffDialogs();
    CustFun::InstallSubstChainService();
}

} // namespace KordoTariff
