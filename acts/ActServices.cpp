/*
 * Answers questions about single goods codes from dated tables and enters the members written in
 * code into the registry. The decree's lists all go through one matcher, three of them behind a
 * cache of the last answer that lives in CustVars and is therefore shared by all callers. The
 * payment predicate combines a period, the regime, the goods and two countries.
 * RegisterMembersInCode is the step the registry's constructor runs after the template members are
 * in.
 */
#include "acts/ActServices.h"

#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/CustFunActs.h"
#include "acts/SotFunMatchers.h"
#include "foundation/CustConst.h"
#include "foundation/CustVars.h"
#include "foundation/ptDateFun.h"

namespace SotFun {

namespace {
// The lists change with the date (nothing supersedes before the decree's day), so the cache holds
// only for the same code on the same date.
bool onceCheck(const acts::DatedTableName& table, QString& cachedKod, TDateTime& cachedDate,
               bool& cachedResult, TDateTime CDate, const QString& GoodKod, QString& SubstCode,
               QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    // Dates are compared exactly, time of day included, so the same day at another hour counts as
    // a new question and runs the matcher.
    if (GoodKod == cachedKod && CDate == cachedDate)
        return cachedResult;
    const bool result = CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(table), GoodKod, CDate, SubstCode,
                                                       SubstTnved, Prim, StartDate, EndDate);
    // The key and the result are stored together once the matcher has returned; a negative answer
    // is kept just like a positive one.
    cachedKod = GoodKod;
    cachedDate = CDate;
    cachedResult = result;
    return result;
}
} // namespace

bool CheckArrUP67_18042025_Fito(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(tables::ArrTehReg::ArrUP67_18042025_Fito), GoodKod,
                                          CDate, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

bool OnceCheckArrUP67_18042025_Pril2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    auto& c = CustVars::UP67_18042025;
    // Each appendix has its own three cache fields, so asking about one list does not displace the
    // answer kept for another. Mixing the fields of two lists would return the result of the wrong
    // one.
    return onceCheck(tables::ArrTehReg::ArrUP67_18042025_Pril2, c.Kod_Pril2, c.Date_Pril2, c.UP67Result_Pril2,
                     CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

bool OnceCheckArrUP67_18042025_Pril3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    auto& c = CustVars::UP67_18042025;
    return onceCheck(tables::ArrTehReg::ArrUP67_18042025_Pril3, c.Kod_Pril3, c.Date_Pril3, c.UP67Result_Pril3,
                     CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

bool OnceCheckArrUP67_18042025_Pril4(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                     QString& SubstTnved, QString& Prim, QString& StartDate,
                                     QString& EndDate) {
    auto& c = CustVars::UP67_18042025;
    return onceCheck(tables::ArrTehReg::ArrUP67_18042025_Pril4, c.Kod_Pril4, c.Date_Pril4, c.UP67Result_Pril4,
                     CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

bool IsGoodInListPotrebTovarov(TDateTime CDate, const QString& GoodCode, QString& s, bool& pg) {
    for (const auto& r : acts::PotrTovTable()) {
        // Codes are compared as text, with both bounds included. In a row from 0201000000 to
        // 0201999999 the code 0201100000 lies inside, while the bare 0201 sorts before the lower
        // bound and is passed over.
        if (QStringView(GoodCode) < r.MinKod || QStringView(GoodCode) > r.MaxKod)
            continue;
        // Both days belong to the row, but CDate is not cut to a whole day: with an end day of
        // 45000, a CDate of 45000 still matches and 45000.5 does not.
        if (tables::ActDay(r.SDate) > CDate || tables::ActDay(r.EDate) < CDate)
            continue;
        // Written on a match only; after a false result s and pg hold whatever the caller put
        // there.
        s = r.Prim.toString();
        pg = r.IsProd;
        return true;
    }
    return false;
}

bool CheckIsNeedKordoPay76(TDateTime CDate, const QString& GoodCode, const QString& Regim,
                           const QString& CountryTradeKod, const QString& CountryOrKod) {
    TDateTime start = 0;
    TDateTime end = 0;
    // If either constant cannot be read as a date, there is no period and the payment is not due.
    if (!SysUtils::TryStrToDate(CustConst::StartCalc76Date, start) ||
        !SysUtils::TryStrToDate(CustConst::EndCalc76Date, end))
        return false;
    // The period is tested against the global calculation date, not CDate, which serves only the
    // goods list below. The end day is outside: with a period from 1 March to 1 June, 31 May
    // counts and 1 June does not.
    if (!(start <= CustVars::DateOfCalc && CustVars::DateOfCalc < end))
        return false;
    return Regim == QStringLiteral("ИМ") && CustFun::CheckIsPotrNeprodTovar(CDate, GoodCode) &&
           CustFun::CheckIsNearCountry(CountryTradeKod) && CountryTradeKod != CountryOrKod;
}

} // namespace SotFun

namespace acts {

void RegisterEngineServices(Registry& r) {
    // Makes the check reachable by name, for CallCheck and for builders whose descriptor names it.
    // It leaves o.Flag as it was, since the matcher has no such value. The cached appendix checks
    // get no name here.
    r.addCheck(QStringLiteral("CheckArrUP67_18042025_Fito"),
               [](TDateTime d, const QString& code, CheckOut& o) {
                   return SotFun::CheckArrUP67_18042025_Fito(d, code, o.SubstCode, o.SubstTnved, o.Prim,
                                                             o.StartDate, o.EndDate);
               });
}

void RegisterMembersInCode(Registry& r) {
    // The order matters wherever two groups register the same name: the later call replaces the
    // earlier entry.
    RegisterEngineServices(r);
    RegisterActs2017_2018(r);
    RegisterActs2020_2022(r);
    RegisterPkm43_30012021(r);
    RegisterActs1995_2004(r);
    RegisterActs2006_2014(r);
    RegisterActsOwnLists(r);
    RegisterActPredicatesOwnRules(r);
    RegisterActs2022_2025A(r);
    RegisterActs2025B(r);
    RegisterTableActs1995_2016(r);
}

} // namespace acts
