/*
 * Answers yes-or-no lookups by scanning constant lists and table rows. The payment 76 overloads
 * meet in one scan, the one over table rows; the others only supply or convert its rows. That scan
 * reports through its result and through the shared CustVars::GoodRec, so each call overwrites the
 * fields left by the previous one.
 */
#include "acts/CustFunActs.h"

#include "acts/ActData.h"
#include "foundation/CustVars.h"

namespace CustFun {

bool CheckIsNearCountry(const QString& CountryKod) {
    for (const QString& c : CustConst::NearCountry)
        if (c == CountryKod)
            return true;
    return false;
}

bool CheckIsPotrNeprodTovar(TDateTime CDate, const QString& GoodCode) {
    return CheckIsPotrNeprodTovar(CDate, GoodCode, acts::PotrTovTable());
}

bool CheckIsPotrNeprodTovar(TDateTime CDate, const QString& GoodCode,
                            std::span<const CustType::TPotrTovRec> table) {
    tables::TextStore store;
    return CheckIsPotrNeprodTovar(CDate, GoodCode, tables::FromRecords(table, store));
}

bool CheckIsPotrNeprodTovar(TDateTime CDate, const QString& GoodCode,
                            std::span<const tables::TPotrTovRec> table) {
    auto& g = CustVars::GoodRec;
    g.Rate76 = 0;
    g.IsPackForSale76 = false;
    g.IsSoftware76 = false;
    g.IsSmallCar76 = false;
    g.IsProd76 = false;
    for (const auto& r : table) {
        // Codes compare as text with both ends included: "8517" sorts before "8517000000", so a
        // row starting at the latter does not hold the shorter code.
        if (QStringView(GoodCode) < r.MinKod || QStringView(GoodCode) > r.MaxKod)
            continue;
        // A row with a date that names no day counts as valid on today only.
        TDateTime s = r.SDate.Day;
        TDateTime e = r.EDate.Day;
        // One date that names no day replaces both ends, even when the other is readable.
        if (!r.SDate.named() || !r.EDate.named())
            s = e = SysUtils::Date();
        if (s > CDate || e < CDate)
            continue;
        // The first matching row decides, food or not: a food row returns false yet leaves Rate76
        // and IsProd76 set, so false alone does not mean cleared fields.
        g.Rate76 = CustConst::Stavka76;
        g.IsPackForSale76 = r.IsPackForSale;
        g.IsSoftware76 = r.IsSoftWare;
        g.IsSmallCar76 = r.IsSmallCar;
        g.IsProd76 = r.IsProd;
        return !r.IsProd;
    }
    return false;
}

QString GetBlokDelimiter(CustType::TTypeGoodInfoString TypeInfo) {
    switch (TypeInfo) {
    case CustType::gisTextString:
        return QStringLiteral("\r\n");
    case CustType::gisHtmlString:
        return QStringLiteral("<BR><BR>");
    case CustType::gisNone:
    case CustType::gisGoodInfoTEdit:
        break;
    }
    return {};
}

} // namespace CustFun
