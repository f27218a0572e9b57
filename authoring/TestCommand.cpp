/*
 * Fills and shows the substitution chain of one fixed goods code, then checks that code for today
 * and reports the answer.
 */
#include "authoring/TestCommand.h"

#include "acts/Pkm43_30012021.h"
#include "foundation/SysUtils.h"
#include "foundation/ptConvFun.h"
#include "platform/ui/Ui.h"
#include "tariff/codes/CustFunSubst.h"

namespace TestCommand {

bool Run() {
    // Must come first: ShowAllSubstCodes is given no code and shows the chain left by this call.
    CustFun::GetAllSubstCodes(TestKod);
    CustFun::ShowAllSubstCodes(true);
    QString substCode, substTnved, prim, startDate, endDate;
    const bool found = SotFun::CheckArrPkm43_30012021_Pr3(SysUtils::Date(), TestKod, substCode, substTnved,
                                                          prim, startDate, endDate);
    platform::ui::showMessage(QStringLiteral("TEST Result:= ") + ptConvFun::ptBoolToStrTF(found));
    // Only the yes or no is used; the five strings filled by the check are dropped.
    return found;
}

} // namespace TestCommand
