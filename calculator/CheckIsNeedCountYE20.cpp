/*
 * Searches the import duty rows for one that is in force on the date and depends on a quantity,
 * and hands out its unit code. The code itself is tried first and a hit there ends the search.
 * Otherwise the corresponding codes are taken from the shared list CustVars::ArrSubst2017For2022,
 * which the lookup refills.
 */
#include "calculator/CheckIsNeedCountYE20.h"

#include "foundation/CustVars.h"
#include "foundation/ptDateFun.h"
#include "tariff/TariffTables.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/rates/CustFunRates.h"

namespace CalcPay {

namespace {

const CustType::TRate20Rec* findRowWithQuantity(const QString& code, TDateTime CalcDate,
                                                std::span<const CustType::TRate20Rec> table) {
    static const TDateTime openEnd = SysUtils::EncodeDate(2100, 1, 1);
    for (const CustType::TRate20Rec* r : CustFun::Rate20RowsHolding(code, table)) {
        // A row with a percentage rate only has all three at 0 and is passed over before its dates
        // are parsed, so the search can go on to a later row.
        if (!(r->EkoRate > 0 || r->MinKub > 0 || r->MaxKub > 0))
            continue;
        const TDateTime s = ptDateFun::ptStrToDate(r->SDate);
        const TDateTime e = r->EDate.isEmpty() ? openEnd : ptDateFun::ptStrToDate(r->EDate);
        if (s <= CalcDate && CalcDate <= e)
            return r;
    }
    return nullptr;
}

} // namespace

bool CheckIsNeedCountYE20(const QString& GoodKod, TDateTime CalcDate, QString& KodYEI,
                          std::span<const CustType::TRate20Rec> table) {
    if (const CustType::TRate20Rec* r = findRowWithQuantity(GoodKod, CalcDate, table)) {
        KodYEI = r->EkoEdIzm;
        return true;
    }
    bool result = false;
    // Must run before the loop, which reads the shared list and not a return value.
    CustFun::GetAllSubst2017For2022(GoodKod);
    for (const CustType::TSubstTnvedCodeRec& s : CustVars::ArrSubst2017For2022) {
        if (const CustType::TRate20Rec* r = findRowWithQuantity(s.PrevCode, CalcDate, table)) {
            // No break here: if the second and fourth codes both match, the unit of the fourth
            // stays.
            KodYEI = r->EkoEdIzm;
            result = true;
        }
    }
    return result;
}

bool CheckIsNeedCountYE20(const QString& GoodKod, TDateTime CalcDate, QString& KodYEI) {
    return CheckIsNeedCountYE20(GoodKod, CalcDate, KodYEI, TariffTables::ArrRate20());
}

} // namespace CalcPay
