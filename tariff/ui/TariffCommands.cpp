#include "tariff/ui/TariffCommands.h"

#include "acts/ActAggregator.h"
#include "foundation/UGlVar.h"
#include "tariff/TariffMainWindow.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/goodscard/GoodInfoCard.h"
#include "tariff/ui/codes/TfrmOpShowSubst.h"
#include "tariff/ui/dialogs/QtTariffDialogs.h"
#include "tariff/ui/goodscard/TfrmGoodInfo.h"
#include "tariff/ui/register/TfrmReestrTC.h"

#include <QPointer>

#include <memory>

namespace KordoTariff {

void InstallTariffCommands(MainWindowHooks& hooks) {
    // The goods card runs the act aggregator, whose lists name their builders by text that only
    // the data know: they are checked once, as the program starts.
    acts::CheckAggregatorListsOnce();
    // The viewer resolves the names of the goods card's pages through the card.
    hooks.Services->pages = &GoodInfo::GeneratedPageOf;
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
    // The goods card: made on the first request, refreshed on every later one, never modal.
    auto card = std::make_shared<QPointer<TfrmGoodInfo>>();
    hooks.GoodInfo = [services, card] {
        if (*card)
            (*card)->UpdateGoodInfoWhenUserAsk();
        else
            *card = new TfrmGoodInfo(services, services->mainWindow);
        (*card)->show();
        (*card)->raise();
        (*card)->activateWindow();
    };
    hooks.GoodInfoCloseDestroy = [card] {
        if (!*card)
            return false;
        (*card)->GoodInfoForm_CloseDestroy();
        return true;
    };
    InstallQtTariffDialogs();
    CustFun::InstallSubstChainService();
}

} // namespace KordoTariff
