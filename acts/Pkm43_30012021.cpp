/*
 * Checks a code against three dated lists in two steps: a matcher scans the list, trying
 * substitute codes when the code itself misses, and then notSuperseded turns a find into false
 * when the decree's appendix of the same number holds the code. The matcher alone fills the
 * outputs and the second step does not wipe them, so they describe a find only when the result is
 * true. RegisterPkm43_30012021 hands the checks to the registry in wrappers that write straight
 * into a CheckOut.
 */
#include "acts/Pkm43_30012021.h"
#include "acts/ActMemberNames.h"

#include "acts/ActCheckCall.h"
#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActRegistry.h"
#include "acts/ActServices.h"
#include "acts/SotFunMatchers.h"

namespace {

using OnceCheck = bool (*)(TDateTime, const QString&, QString&, QString&, QString&, QString&, QString&);

// The decree's appendix is asked whatever the list found, with out-values of its own, so that the
// list's notes, dates and flag reach the builder unchanged.
bool notSuperseded(bool found, OnceCheck decree, TDateTime CDate, const QString& GoodKod) {
    QString substCode, substTnved, prim, startDate, endDate;
    // The decree is asked about GoodKod itself, even when the list matched through a substitute
    // code. Its answer can turn true into false, never the reverse.
    if (decree(CDate, GoodKod, substCode, substTnved, prim, startDate, endDate))
        return false;
    return found;
}

} // namespace

namespace SotFun {

bool CheckArrPkm43_30012021_Pr2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                                QString& Flag) {
    // On a miss the flag matcher leaves StartDate and EndDate as the caller passed them, and
    // SubstCode and SubstTnved may name the last substitute tried.
    const bool found =
        CheckArrOfTDDMinMaxKodePrimFlagRec(acts::FlagTable(tables::ArrImpEx::ArrPkm43_30012021_Pr2), GoodKod,
                                           CDate, SubstCode, SubstTnved, Prim, StartDate, EndDate, Flag);
    return notSuperseded(found, OnceCheckArrUP67_18042025_Pril2, CDate, GoodKod);
}

bool CheckArrPkm43_30012021_Pr3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    // Unlike the flag matcher, this one leaves every output empty on a miss. On a hit Prim joins
    // the notes of all applying rows: "a" and "b" give "a, b, ".
    const bool found =
        CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(tables::ArrImpEx::ArrPkm43_30012021_Pr3), GoodKod,
                                       CDate, SubstCode, SubstTnved, Prim, StartDate, EndDate);
    return notSuperseded(found, OnceCheckArrUP67_18042025_Pril3, CDate, GoodKod);
}

bool CheckArrPkm43_30012021_Pr4(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                                QString& Flag) {
    const bool found =
        CheckArrOfTDDMinMaxKodePrimFlagRec(acts::FlagTable(tables::ArrImpEx::ArrPkm43_30012021_Pr4), GoodKod,
                                           CDate, SubstCode, SubstTnved, Prim, StartDate, EndDate, Flag);
    return notSuperseded(found, OnceCheckArrUP67_18042025_Pril4, CDate, GoodKod);
}

} // namespace SotFun

namespace acts {

void RegisterPkm43_30012021(Registry& r) {
    r.addCheck(acts::checks::CheckArrPkm43_30012021_Pr2, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckArrPkm43_30012021_Pr2(d, code, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate,
                                                  o.EndDate, o.Flag);
    });
    // This list has no flag, so o.Flag keeps what it held before the call.
    r.addCheck(acts::checks::CheckArrPkm43_30012021_Pr3, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckArrPkm43_30012021_Pr3(d, code, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate,
                                                  o.EndDate);
    });
    r.addCheck(acts::checks::CheckArrPkm43_30012021_Pr4, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckArrPkm43_30012021_Pr4(d, code, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate,
                                                  o.EndDate, o.Flag);
    });
}

} // namespace acts
