/*
 * Applies one import list only when the goods are not sent from a neighbouring country. The
 * country reaches the check in two ways: directly as an argument, or inside the build context when
 * the text is wanted. The text function puts the country into a session context and calls the
 * builder by name; the registered builder then runs the template with a check that reads the
 * country back from that context.
 */
#include "acts/Acts2022_2025A.h"
#include "acts/ActMemberNames.h"

#include "acts/ActCheckCall.h"
#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActTemplate.h"
#include "acts/CustFunActs.h"
#include "acts/SotFunMatchers.h"

namespace SotFun {

bool CheckArrUp151_30092024_Pr3(TDateTime CDate, const QString& GoodKod, const QString& CountryFrom,
                                QString& SubstCode, QString& SubstTnved, QString& Prim, QString& StartDate,
                                QString& EndDate) {
    if (CustFun::CheckIsNearCountry(CountryFrom))
        return false;
    return CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(tables::ArrImp::ArrUp151_30092024_Pr3), GoodKod,
                                          CDate, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

QString StrForChecArrUp151_30092024_Pr3(const QString& GoodKod, const QString& CountryFrom,
                                        CustType::TTypeGoodInfoString TypeRetInfo) {
    acts::BuildContext ctx = acts::SessionContext(GoodKod, TypeRetInfo);
    // Replaces the country of dispatch in the session context, so the gate judges the caller's
    // country.
    ctx.SendCountryKod = CountryFrom;
    return acts::CallBuilder(acts::builders::StrForChecArrUp151_30092024_Pr3, ctx);
}

} // namespace SotFun

namespace acts {

void RegisterActs2022_2025A(Registry& r) {
    // The orchard-machinery list answers for the country of dispatch the aggregator passes.
    r.addBuilder(acts::builders::StrForChecArrUp151_30092024_Pr3, [&r](const BuildContext& ctx) {
        const MemberDescriptor* d = r.member(acts::builders::StrForChecArrUp151_30092024_Pr3);
        // Without a descriptor there is no template to run, so the result is an empty string.
        if (!d)
            return QString();
        // The template's check takes only date, code and out-values; the lambda adds the country
        // from ctx.
        return RunTemplate(*d, ctx, [&ctx](TDateTime date, const QString& code, CheckOut& o) {
            return SotFun::CheckArrUp151_30092024_Pr3(date, code, ctx.SendCountryKod, o.SubstCode,
                                                      o.SubstTnved, o.Prim, o.StartDate, o.EndDate);
        });
    });
}

} // namespace acts
