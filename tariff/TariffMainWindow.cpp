/*
 * Resolves unit codes to full names, for a message box and for the goods card, and rebuilds the
 * extra-information list with a parsed record beside each line. The card's lookup takes its search
 * range from CustVars, so those bounds have to belong to the holder list that is passed in.
 */
#include "tariff/TariffMainWindow.h"

#include "foundation/CustVars.h"
#include "foundation/KordoConst.h"
#include "platform/ui/Ui.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/rates/CustFunRates.h"

#include <memory>

namespace TariffMainWindow {

void ShowExtraUnit(const QString& kodDEI) {
    const QString name = CustFun::GetFullNameEdIzmFromArrEdIzm(kodDEI);
    platform::ui::showMessage(
        name.isEmpty()
            ? QStringLiteral("Для данного кода товара не найдена дополнительная единица измерения!")
            : name);
}

QString ShowDeiInfo(const TStringList& slHolder, const QString& GoodKod, bool NewOrOldTnved) {
    const QString none = QStringLiteral("отсутствует");
    if (NewOrOldTnved)
        return none;
    // Both bounds are clamped to the list, so an empty holder gives last = -1 and the loop body
    // does not run.
    const int last = std::min(CustVars::TNVED10EndNo, slHolder.Count() - 1);
    // Holder line: Level|Kind|FileName|KodTNVED|KodDEI|NodeID|Text.
    for (int i = std::max(CustVars::TNVED10StartNo, 0); i <= last; ++i) {
        const QStringList f = slHolder[i].split(KordoConst::Razdelitel);
        if (f.size() < 5 || f.at(3) != GoodKod)
            continue;
        // The first line with the code decides: an empty unit ends the search even if a later line
        // repeats the code.
        if (SysUtils::Trim(f.at(4)).isEmpty())
            return none;
        const QString name = CustFun::GetFullNameEdIzmFromArrEdIzm(f.at(4));
        return SysUtils::Trim(name).isEmpty() ? none : name;
    }
    return none;
}

void PrepareSlDopInfoWithObjects(TStringList& slImPoInsp) {
    TStringList withRecords;
    for (int i = 0; i < slImPoInsp.Count(); ++i)
        withRecords.AddObject(slImPoInsp[i], std::make_shared<TDopInfoRecObject>(
                                                 CustFun::PrepareSlDopInfoString(slImPoInsp[i])));
    slImPoInsp = std::move(withRecords);
}

} // namespace TariffMainWindow
