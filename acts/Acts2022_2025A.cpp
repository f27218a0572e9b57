#include "acts/Acts2022_2025A.h"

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
    return CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(QStringLiteral("ArrImp.ArrUp151_30092024_Pr3")),
                                          GoodKod, CDate, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

QString StrForChecArrUp151_30092024_Pr3(const QString& GoodKod, const QString& CountryFrom,
                                        CustType::TTypeGoodInfoString TypeRetInfo) {
    acts::BuildContext ctx;
    ctx.GoodKod = GoodKod;
    ctx.SendCountryKod = CountryFrom;
    ctx.TypeRetInfo = TypeRetInfo;
    return acts::CallBuilder(QStringLiteral("StrForChecArrUp151_30092024_Pr3"), ctx);
}

bool CheckArrPkm502_14082024_Pr1P(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                  QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm502_14082024_Pr1P"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPkm2_06012025Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                              QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm2_06012025Prl"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPkm886_26122024Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm886_26122024Prl"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPkm10_11012025Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                               QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm10_11012025Prl"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPKM109_24022025(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                             QString& Prim, QString& StartDate, QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPKM109_24022025"), CDate, GoodKod, SubstCode, SubstTnved,
                             Prim, StartDate, EndDate);
}

bool CheckArrPKM916_31122024_Pril3_1(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPKM916_31122024_Pril3_1"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPKM916_31122024_Pril3_2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPKM916_31122024_Pril3_2"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPKM916_31122024_Pril3_3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    return acts::CheckByName(QStringLiteral("CheckArrPKM916_31122024_Pril3_3"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrPkm887_261224Prl(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                              QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                              QString& Flag) {
    return acts::CheckByName(QStringLiteral("CheckArrPkm887_261224Prl"), CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate, &Flag);
}

QString StrForChecArrPkm502_14082024_Pr1P(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForChecArrPkm502_14082024_Pr1P"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm2_06012025Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm2_06012025Prl"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm887_261224Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm887_261224Prl"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm886_26122024Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm886_26122024Prl"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPkm10_11012025Prl(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPkm10_11012025Prl"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPKM109_24022025(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPKM109_24022025"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPKM916_31122024_Pril3_1(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPKM916_31122024_Pril3_1"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPKM916_31122024_Pril3_2(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPKM916_31122024_Pril3_2"), GoodKod, TypeRetInfo);
}

QString StrForCheckArrPKM916_31122024_Pril3_3(const QString& GoodKod,
                                              CustType::TTypeGoodInfoString TypeRetInfo) {
    return acts::CallBuilder(QStringLiteral("StrForCheckArrPKM916_31122024_Pril3_3"), GoodKod, TypeRetInfo);
}
} // namespace SotFun

namespace acts {

void RegisterActs2022_2025A(Registry& r) {
    // The orchard-machinery list answers for the country of dispatch the aggregator passes.
    r.addBuilder(QStringLiteral("StrForChecArrUp151_30092024_Pr3"), [&r](const BuildContext& ctx) {
        const MemberDescriptor* d = r.member(QStringLiteral("StrForChecArrUp151_30092024_Pr3"));
        if (!d)
            return QString();
        return RunTemplate(*d, ctx, [&ctx](TDateTime date, const QString& code, CheckOut& o) {
            return SotFun::CheckArrUp151_30092024_Pr3(date, code, ctx.SendCountryKod, o.SubstCode,
                                                      o.SubstTnved, o.Prim, o.StartDate, o.EndDate);
        });
    });
}

} // namespace acts
