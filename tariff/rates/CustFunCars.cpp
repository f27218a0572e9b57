/*
 * Answers questions about motor vehicles from the tariff tables: whether a code is a vehicle,
 * whether an engine volume fits the rows of its rates, and whether a car from a partner country
 * gets a reduced excise or none. The volume checks walk the rows that RowsHolding gives for the
 * code and test their dates here. Of the functions here only Locate27RusCar writes
 * CustVars::GoodRec, clearing its excise fields whenever it refuses. LocateNoPay27CarForCountry
 * uses the same country rule for other codes, so a caller can try it after that refusal.
 */
#include "tariff/rates/CustFunCars.h"

#include "foundation/CustVars.h"
#include "foundation/ptStrFun.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunRates.h"

using namespace CustType;
using SysUtils::EncodeDate;
using SysUtils::Trim;

namespace CustFun {

namespace {

// The validity of a row in the volume rules: an unreadable start is today, an empty or unreadable
// end 01.01.2100.
bool volumeRowHolds(const QString& SDate, const QString& EDate, TDateTime CDate) {
    // Both ends are inclusive. With today as the substitute start, a row whose start cannot be
    // read is skipped for a calculation on a past date. This is looser than IsValidCustDay, which
    // drops a row it cannot read.
    TDateTime s = 0;
    if (!SysUtils::TryStrToDate(SDate, s))
        s = SysUtils::Date();
    TDateTime e = 0;
    if (!SysUtils::TryStrToDate(EDate, e))
        e = EncodeDate(2100, 1, 1);
    return s <= CDate && CDate <= e;
}

// One positive bound is enough to make a row bounded; a row with both bounds at 0 sets no volume
// limit and does not count.
template <class Row> bool anyBoundedRow(std::span<const Row> table, const QString& GoodKod, TDateTime CDate) {
    for (const Row* r : CustFun::RowsHolding(GoodKod, table))
        if (volumeRowHolds(r->SDate, r->EDate, CDate) && (r->MinKub > 0 || r->MaxKub > 0))
            return true;
    return false;
}

// The walk of both volume checks; kindMatters: only specific kinds (1 to 3) concern the volume.
template <class Row>
bool volumeFits(std::span<const Row> table, const QString& GoodKod, double VDvig, TDateTime CDate,
                double& MinKub, double& MaxKub, bool kindMatters) {
    // hasRows tells a code with nothing to check against, which passes, from one whose rows were
    // checked and did not fit.
    bool hasRows = false;
    bool accepted = false;
    for (const Row* row : CustFun::RowsHolding(GoodKod, table)) {
        const Row& r = *row;
        if (!volumeRowHolds(r.SDate, r.EDate, CDate))
            continue;
        // Such a row accepts every volume, yet the walk goes on: a bounded row further down can
        // still put its bounds into MinKub and MaxKub.
        if (kindMatters && (r.KindRate < 1 || r.KindRate > 3)) {
            hasRows = true;
            accepted = true;
            continue;
        }
        hasRows = true;
        if (r.MinKub > 0 || r.MaxKub > 0) {
            // The bounds are stored before the test so that a refusal also leaves the caller a
            // range to show. Both ends are inclusive and the first fit stops the walk: with rows
            // 1000 to 1500 and 1500 to 2000, a volume of 1500 is accepted by the first and the
            // bounds stay 1000 and 1500.
            MinKub = r.MinKub;
            MaxKub = r.MaxKub;
            if (r.MinKub <= VDvig && VDvig <= r.MaxKub) {
                accepted = true;
                break;
            }
        }
    }
    return !hasRows || accepted;
}

// Trade and origin are the same partner country of the date. Belarus counts only for the reduced
// rate.
bool pairRule(const QString& trade, const QString& origin, TDateTime d, bool withBelarus) {
    // The list of partners grows with the date: on 01.03.2014 it holds 643 and 804, while 398 is
    // refused until 01.09.2015. Two empty codes are equal but are still refused, because the list
    // does not contain them.
    if (trade != origin)
        return false;
    QStringList partners = {QStringLiteral("643")};
    if (d >= EncodeDate(2013, 1, 1))
        partners << QStringLiteral("804");
    if (d >= EncodeDate(2015, 9, 1))
        partners << QStringLiteral("398");
    if (withBelarus && d >= EncodeDate(2017, 2, 8))
        partners << QStringLiteral("112");
    return partners.contains(trade);
}

// Resets the excise fields together, so that nothing of a goods item handled earlier stays behind.
// IsAuto is among them, so a caller that needs it true must set it after this call.
void clearCarExcise(TGoodRec& g) {
    g.Rate27 = 0;
    g.EKORate27 = 0;
    g.EKOEdIzm27.clear();
    g.EkoVal.clear();
    g.Include27 = false;
    g.IsAuto = false;
    g.IsAddRate = false;
}

} // namespace

bool IsAutoKode(const QString& GoodKod) {
    const auto codes = TariffTables::ArrAvtoCode();
    // The empty test must come first, as front() and back() need a row. Only the outer ends of the
    // table are used: its rows have to stay in ascending order, and a code in a gap between two
    // rows counts as a vehicle too.
    if (codes.empty() || GoodKod == QLatin1String("8704213100"))
        return false;
    return CustFun::IsKodInRange(GoodKod, codes.front().MinKod, codes.back().MaxKod);
}

int SetAvtoCountByG33(int G31d, const QString& G33) {
    if (!IsAutoKode(G33))
        return 1;
    return G31d > 0 ? G31d : 1;
}

std::optional<int> ReadCarYear(const QString& CarYear) {
    const QString y = Trim(CarYear);
    // Nine digits at most: every such number fits an int.
    if (y.isEmpty() || y.size() > 9 || !ptStrFun::IsOnlyDigitsInString(y))
        return std::nullopt;
    return y.toInt();
}

bool Check_CarYear(const QString& CarYear) {
    // The length is tested here because ReadCarYear takes one to nine digits: "18" is a year for
    // it but fails here, while " 2018 " passes, its blanks being trimmed.
    return Trim(CarYear).size() == 4 && ReadCarYear(CarYear);
}

bool Check_G31c(const QString& GoodKod, const QString& CarYear) {
    return !IsAutoKode(GoodKod) || Check_CarYear(CarYear);
}

bool IsMinMaxKub20(const QString& GoodKod, TDateTime CDate) {
    return anyBoundedRow(TariffTables::ArrRate20(), GoodKod, CDate);
}

bool IsMinMaxKub27(const QString& GoodKod, TDateTime CDate) {
    return anyBoundedRow(TariffTables::ArrRate27(), GoodKod, CDate);
}

bool CheckValidVDvigatela20(const QString& GoodKod, double VDvig, TDateTime CDate, double& MinKub,
                            double& MaxKub) {
    return volumeFits(TariffTables::ArrRate20(), GoodKod, VDvig, CDate, MinKub, MaxKub, true);
}

bool CheckValidVDvigatela27(const QString& GoodKod, double VDvig, TDateTime CDate, double& MinKub,
                            double& MaxKub) {
    return volumeFits(TariffTables::ArrRate27(), GoodKod, VDvig, CDate, MinKub, MaxKub, false);
}

double GetRateFromArrRate27RusUkrCar(TDateTime DateOfmGTD) {
    // Where periods overlap, the last row that holds the date wins, since the walk does not stop
    // at a match.
    double rate = 0;
    for (const TDDMinMaxKodeRateRec& r : TariffTables::ArrRate27RusUkrCar()) {
        TDateTime s = 0;
        TDateTime e = 0;
        // Both dates must be readable, so an empty end does not mean an open period here. The
        // first unreadable row ends the walk, and the rate found up to then is returned.
        if (!SysUtils::TryStrToDate(r.SDate, s) || !SysUtils::TryStrToDate(r.EDate, e))
            break;
        if (s <= DateOfmGTD && DateOfmGTD <= e)
            rate = r.Rate;
    }
    return rate;
}

bool Locate27RusCar(const QString& GoodCode, const QString& TradeCountryKod, const QString& CountryOrKod,
                    TDateTime DateOfmGTD) {
    TGoodRec& g = CustVars::GoodRec;
    // From this day on the fields are cleared as well as the call refused, so that a reduced rate
    // from an earlier call cannot be taken for this item's.
    if (DateOfmGTD >= EncodeDate(2020, 8, 1)) {
        clearCarExcise(g);
        return false;
    }
    bool accepted = false;
    if (pairRule(TradeCountryKod, CountryOrKod, DateOfmGTD, true)) {
        // Electric cars leave here with zero excise, before the code lists below are looked at.
        // IsAuto is set after the clearing, which would otherwise reset it.
        if (IsZeroElectroMobileAkcize(GoodCode, DateOfmGTD)) {
            clearCarExcise(g);
            g.IsAuto = true;
            return true;
        }
        if (GoodCode.startsWith(QLatin1String("8703"))) {
            g.Rate27 = GetRateFromArrRate27RusUkrCar(DateOfmGTD);
            g.EKORate27 = 0;
            g.EKOEdIzm27.clear();
            accepted = true;
        }
    }
    // These lists overrule the reduced rate set just above. Rate27 is already filled at this
    // point, and the clearing at the end takes it back.
    if (FindKodInMinMaxKodeArray(GoodCode, TariffTables::ArrNewMedicalCar()) ||
        FindKodInMinMaxKodeArray(GoodCode, TariffTables::Arr8703BUCar()))
        accepted = false;
    if (accepted)
        return true;
    clearCarExcise(g);
    return false;
}

bool LocateNoPay27CarForCountry(const QString& GoodKod, const QString& TradeCountryKod,
                                const QString& CountryOrKod, const QString& CarYear, TDateTime DateOfmGTD) {
    if (DateOfmGTD >= EncodeDate(2020, 8, 1) || !pairRule(TradeCountryKod, CountryOrKod, DateOfmGTD, false))
        return false;
    // Nine digits cover every ten-digit code that begins with them: "8704229108" is cut to
    // "870422910" and matches. Codes tested in full stand for themselves alone.
    const QString nine = GoodKod.left(9);
    // The longer list holds up to and including 31.12.2018. After that day fewer codes remain, and
    // 8704239109 stays free only when IsThisCarNew accepts CarYear, which is not read in any other
    // case.
    if (DateOfmGTD <= EncodeDate(2018, 12, 31))
        return nine == QLatin1String("870120101") || nine == QLatin1String("870422910") ||
               nine == QLatin1String("870432910") || GoodKod == QLatin1String("8704239104") ||
               GoodKod == QLatin1String("8704239109") || GoodKod == QLatin1String("8704900000");
    return nine == QLatin1String("870422910") || nine == QLatin1String("870432910") ||
           (GoodKod == QLatin1String("8704239109") && IsThisCarNew(DateOfmGTD, CarYear));
}

} // namespace CustFun

namespace CalcPay {

bool IsAvtoUtilSborKod(const QString& GoodKod) {
    for (const TAvtoUtilSborRec& r : TariffTables::ArrPkm347_02062020_AvtoUtilSbor())
        if (CustFun::IsKodInRange(GoodKod, r.MinKod, r.MaxKod))
            return true;
    return false;
}

} // namespace CalcPay
