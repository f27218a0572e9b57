// Members of the table acts of 1995 to 2017 and of the acts of 2014 to 2016 whose rules the
// template cannot say: the liquorice-root notice, which tests the code and the date itself and
// records one of two acts; and the typed entry points of the members other subsystems call.

#include "acts/TableActs1995_2016.h"
#include "acts/ActMemberNames.h"

#include "acts/ActCheckCall.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/ActTemplate.h"

namespace SotFun {} // namespace SotFun

namespace acts {

namespace {

// The raw root and, up to 20.10.2014, its extract fall under the resolution of 01.03.2013 from
// 01.03.2013 to 20.10.2014; the raw root falls under the resolution of 30.09.2015 from 30.09.2015
// to 31.12.2016. Both ends are included; there is no earlier-edition fallback.
bool liquoriceApplies(TDateTime date, const QString& code) {
    const bool root = code == QLatin1String("1211908500");
    const bool extract = code == QLatin1String("1302120000");
    if (date >= SysUtils::EncodeDate(2013, 3, 1) && date <= SysUtils::EncodeDate(2014, 10, 20))
        return root || extract;
    if (date >= SysUtils::EncodeDate(2015, 9, 30) && date <= SysUtils::EncodeDate(2016, 12, 31))
        return root;
    return false;
}

} // namespace

void RegisterTableActs1995_2016(Registry& r) {
    // The descriptor holds both acts: the first as its record and text, the second as its variant
    // from 30.09.2015; the windows above never overlap, so one call records at most one act.
    r.addBuilder(acts::builders::StrForCheckSolodkaGolajVVideSirij, [&r](const BuildContext& ctx) {
        const MemberDescriptor* d = r.member(acts::builders::StrForCheckSolodkaGolajVVideSirij);
        if (!d)
            return QString();
        return RunTemplate(*d, ctx, [](TDateTime date, const QString& code, CheckOut&) {
            return liquoriceApplies(date, code);
        });
    });
}

} // namespace acts
