#include "calculator/CalcInputCheck.h"

#include "tariff/TariffTables.h"

namespace CalcInputCheck {

TCheckServices DefaultServices() {
    TCheckServices s;
    s.IsNeedCountYE27 = [](const QString& code, TDateTime date) {
        return CheckIsNeedCountYE27(code, date, TariffTables::ArrRate27());
    };
    return s;
}

} // namespace CalcInputCheck
