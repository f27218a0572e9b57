#include "acts/Acts2025B.h"
#include "acts/ActMemberNames.h"

#include "acts/ActCheckCall.h"
#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActServices.h"
#include "acts/SotFunMatchers.h"

namespace SotFun {

namespace {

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
    return CheckArrUP67_18042025_Pril2(CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate) ||
           CheckArrUP67_18042025_Pril3(CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate) ||
           CheckArrUP67_18042025_Pril4(CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate) ||
           CheckArrUP67_18042025_Fito(CDate, GoodKod, SubstCode, SubstTnved, Prim, StartDate, EndDate);
}

bool CheckArrUP1871_10101997_Pr1(const QString& GoodKod) {
    for (const auto& r : acts::DatedTable(tables::ArrExp::ArrUP1871_10101997_Pr1))
        if (r.MinKod <= GoodKod && GoodKod <= r.MaxKod)
            return true;
    return false;
}

KORDO_ACT_CHECK_ENTRY(CheckArrPKM493_04082025_Pril2)

KORDO_ACT_CHECK_ENTRY(CheckArrPKM480_31072025_Pril1)

KORDO_ACT_CHECK_ENTRY(CheckArrPKM480_31072025_Pril3)

KORDO_ACT_CHECK_ENTRY(CheckArrPKM480_31072025_Pril4)

KORDO_ACT_CHECK_ENTRY(CheckArrPkm80_21022022_Pril30)

bool CheckArrPkm517_15082025_Pril1(TDateTime CDate, const QString& GoodKod, QString& SubstCode,
                                   QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate,
                                   QString& Flag) {
    return acts::CheckByName(acts::checks::CheckArrPkm517_15082025_Pril1, CDate, GoodKod, SubstCode,
                             SubstTnved, Prim, StartDate, EndDate, &Flag);
}

KORDO_ACT_BUILDER_ENTRY(StrForCheckArrPKM493_04082025_Pril2)

KORDO_ACT_BUILDER_ENTRY(StrForCheckArrPKM480_31072025_Pril1)

KORDO_ACT_BUILDER_ENTRY(StrForCheckArrPKM480_31072025_Pril3)

KORDO_ACT_BUILDER_ENTRY(StrForCheckArrPKM480_31072025_Pril4)

KORDO_ACT_BUILDER_ENTRY(StrForCheckArrPkm517_15082025_Pril1)
} // namespace SotFun

namespace acts {

void RegisterActs2025B(Registry& r) {
    r.addCheck(acts::checks::CheckArrUP67_18042025, [](TDateTime d, const QString& code, CheckOut& o) {
        return SotFun::CheckArrUP67_18042025(d, code, o.SubstCode, o.SubstTnved, o.Prim, o.StartDate,
                                             o.EndDate);
    });
}

} // namespace acts
