/*
 * Looks a code up in the appendices of one decree, singly or combined, and in one older licensing
 * list. The three appendix checks differ only in the table they hand to a shared helper, which
 * runs the fallback matcher. The combined check tries them in a fixed order before the
 * phytosanitary list and is the one registered here for calls by name. The licensing check stands
 * apart: it takes no date and returns no notes.
 */
#include "acts/Acts2025B.h"
#include "acts/ActMemberNames.h"

#include "acts/ActCheckCall.h"
#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActServices.h"
#include "acts/SotFunMatchers.h"

namespace SotFun {

namespace {

// Reorders the arguments as well: the checks take the date first, the matcher takes the code
// first.
bool appendixCheck(const acts::DatedTableName& table, TDateTime CDate, const QString& GoodKod,
                   QString& SubstCode, QString& SubstTnved, QString& Prim, QString& StartDate,
                   QString& EndDate) {
    return CheckArrOfTDDMinMaxKodePrimRec(acts::DatedTable(table), GoodKod, CDate, SubstCode, SubstTnved,
                                          Prim, StartDate, EndDate);
}

} // namespace

bool CheckArrUP67_18042025_Pril2(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                 QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return appendixCheck(tables::ArrTehReg::ArrUP67_18042025_Pril2, CDate, GoodKod, SubstCode, SubstTnved,
                         Prim, StartDate, EndDate);
}

bool CheckArrUP67_18042025_Pril3(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                 QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return appendixCheck(tables::ArrTehReg::ArrUP67_18042025_Pril3, CDate, GoodKod, SubstCode, SubstTnved,
                         Prim, StartDate, EndDate);
}

bool CheckArrUP67_18042025_Pril4(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                 QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate) {
    return appendixCheck(tables::ArrTehReg::ArrUP67_18042025_Pril4, CDate, GoodKod, SubstCode, SubstTnved,
                         Prim, StartDate, EndDate);
}

bool CheckArrUP67_18042025(TDateTime CDate, const QString& GoodKod, QString& SubstCode, QString& SubstTnved,
                           QString& Prim, QString& StartDate, QString& EndDate) {
    // The four calls share the same out-strings, and || stops at the first success, so no later
    // list can overwrite its values. For a code in appendices 2 and 4 the values are those of
    // appendix 2; changing the order would change the notes and dates returned. After false the
    // strings hold whatever the failed calls left.
    return CheckArrUP67_18042025_Pril2(CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate) ||
           CheckArrUP67_18042025_Pril3(CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate) ||
           CheckArrUP67_18042025_Pril4(CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate) ||
           CheckArrUP67_18042025_Fito(CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrUP1871_10101997_Pr1(const QString& GoodKod) {
    // The bounds are inclusive and compared as text, so the code must be written in the same
    // digits-only form as the table. An empty table gives false.
    for (const auto& r : acts::DatedTable(tables::ArrExp::ArrUP1871_10101997_Pr1))
        if (r.MinKod <= GoodKod && GoodKod <= r.MaxKod)
            return true;
    return false;
}

} // namespace SotFun

namespace acts {

void RegisterActs2025B(Registry& r) {
    r.addCheck(acts::checks::CheckArrUP67_18042025, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckArrUP67_18042025(d, code, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate,
                                             o.EndDate);
    });
}

} // namespace acts
