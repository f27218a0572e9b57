// Members of the acts of 2020 to 2022 whose text the template cannot say by itself.

#include "acts/ActMemberNames.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/ActTemplate.h"
#include "foundation/ptDateFun.h"

namespace acts {

namespace {

// The export fee on leather semi-finished goods: rows from 01.01.2025 on name heading 4104 alone.
QString leatherCodes(const QString& startDate) {
    if (ptDateFun::StrToDateOrNow(startDate) < SysUtils::EncodeDate(2025, 1, 1))
        return QStringLiteral(" (коды ТН ВЭД 4104, 4105, 4106 21 000 0) через таможенную границу");
    return QStringLiteral(" (код ТН ВЭД 4104) через таможенную границу");
}

} // namespace

void RegisterActs2020_2022(Registry& r) {
    // The codes piece stands between the notes and the act's pieces, chosen by the start date of
    // the last matched row.
    r.addDeparture(acts::builders::StrForCheckArrPP4453_16092019_1,
                   [](const BuildContext&, const CheckOut& out, QString& html, CustType::TTnvedCodeInfoRec&) {
                       const MemberDescriptor* d =
                           Registry::instance().member(acts::builders::StrForCheckArrPP4453_16092019_1);
                       if (d)
                           html = BuildText(*d, d->Layout, leatherCodes(out.StartDate) + d->Text, out);
                   });
}

} // namespace acts
