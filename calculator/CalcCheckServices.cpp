#include "calculator/CalcInputCheck.h"

#include "calculator/CheckIsNeedCountYE20.h"
#include "tariff/CustFunCars.h"
#include "tariff/TariffTables.h"

namespace CalcInputCheck {

TCheckServices DefaultServices() {
    TCheckServices s;
    s.IsNeedCountYE20 = [](const QString& code, TDateTime date) {
        QString unit;
        return CalcPay::CheckIsNeedCountYE20(code, date, unit);
    };
    s.IsNeedCountYE27 = [](const QString& code, TDateTime date) {
        return CheckIsNeedCountYE27(code, date, TariffTables::ArrRate27());
    };
    s.IsAutoKode = &CustFun::IsAutoKode;
    s.IsMinMaxKub20 = &CustFun::IsMinMaxKub20;
    s.IsMinMaxKub27 = &CustFun::IsMinMaxKub27;
    s.CheckValidVDvigatela20 = &CustFun::CheckValidVDvigatela20;
    s.CheckValidVDvigatela27 = &CustFun::CheckValidVDvigatela27;
    return s;
}

} // namespace CalcInputCheck
