/*
 * Answers the small questions of the tariff calculation: names and codes of units, currencies and
 * countries, whether a date, country, procedure or goods code falls under a rule, and a few rates
 * and conversions. Fixed data comes from the built-in tables; the facts about the current goods
 * come from the shared lists in CustVars, which are only read here, so answers follow whatever
 * those lists hold at the call. Overloads without a table argument pass the built-in table to the
 * ones that take a span. A failed lookup gives an empty text, -1, nullptr, false or a stated
 * default, not an exception.
 */
#include "tariff/CustFunPredicates.h"

#include "foundation/CustConst.h"
#include "foundation/CustVars.h"
#include "foundation/KordoConst.h"
#include "foundation/ptNumbFun.h"
#include "foundation/ptStrFun.h"
#include "tables/Tables.h"
#include "tariff/DatedRows.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunCars.h"

#include <QHash>

#include <vector>

using namespace CustType;
using SysUtils::EncodeDate;
using SysUtils::TryStrToDate;

namespace CustFun {

namespace {

// A country row's date; a text that is not a date counts as today.
TDateTime countryDay(const QString& s) {
    TDateTime d = 0;
    return TryStrToDate(s, d) ? d : SysUtils::Date();
}

bool countryValidOn(const TCountryRec& r, TDateTime day) {
    return countryDay(r.SDate) <= day && day <= countryDay(r.EDate);
}

// The first row of a country code, in table order, that pred accepts. The built-in table, which
// never changes, is indexed by code on first use: the card and the calculation ask it for each of
// the three countries several times over. A caller's own table is scanned.
template <class Pred>
const TCountryRec* findCountryRow(const QString& CountryKod, std::span<const TCountryRec> table, Pred pred) {
    const std::span<const TCountryRec> builtIn = TariffTables::ArrCountries();
    // The built-in table is recognised by address and size, so a copy of it, or a part of it,
    // takes the scan below.
    if (table.data() == builtIn.data() && table.size() == builtIn.size()) {
        // Built once, on the first call. It stores pointers into the built-in table, which must
        // therefore stay in place; rows are added in table order, so the first accepted row is the
        // same one a scan would find.
        static const QHash<QString, std::vector<const TCountryRec*>> index = [builtIn] {
            QHash<QString, std::vector<const TCountryRec*>> rows;
            for (const TCountryRec& r : builtIn)
                rows[r.Kod].push_back(&r);
            return rows;
        }();
        const auto it = index.constFind(CountryKod);
        if (it != index.cend())
            for (const TCountryRec* r : *it)
                if (pred(*r))
                    return r;
        return nullptr;
    }
    for (const TCountryRec& r : table)
        if (r.Kod == CountryKod && pred(r))
            return &r;
    return nullptr;
}

// key and value are pointers to members of Row, so one scan serves lookups in either direction.
// The first match wins, and a missing key looks the same to the caller as a row whose value is
// empty.
template <class Row, class Key, class Value>
QString firstByKey(std::span<const Row> table, const QString& arg, Key key, Value value) {
    for (const Row& r : table)
        if (r.*key == arg)
            return r.*value;
    return QString();
}

bool oneOf(const QString& s, std::initializer_list<const char16_t*> list) {
    for (const char16_t* t : list)
        if (s == QStringView(t))
            return true;
    return false;
}

// Both ends are included. Unlike countryDay, a bound that is not a date makes the answer false
// instead of standing for today.
bool inDayWindow(TDateTime day, const QString& from, const QString& to) {
    TDateTime s = 0;
    TDateTime e = 0;
    return TryStrToDate(from, s) && TryStrToDate(to, e) && s <= day && day <= e;
}

} // namespace

QString GetSmallNameEdIzmFromKodUseArrEdIzm(const QString& Kod) {
    // An empty unit code is looked up as "166", the same default that CalcEkoEI fills in.
    return firstByKey(TariffTables::ArrEdIzm(), Kod.isEmpty() ? QStringLiteral("166") : Kod, &TEdIzmRec::Kod,
                      &TEdIzmRec::SmallName);
}

QString GetValNameByValKod(const QString& Kod) {
    return firstByKey(TariffTables::ArrValutaData(), Kod, &TValutaDataRec::DigitKod, &TValutaDataRec::Name);
}

// A blank code counts as not given rather than unknown. A code whose row has an empty name is
// reported as unknown.
bool IsUnknownCurrency(const QString& Kod) {
    return !SysUtils::Trim(Kod).isEmpty() && GetValNameByValKod(Kod).isEmpty();
}

// No date is checked: the first row of the code answers, whatever its period.
QString GetCountrySmallNameFromCodeInArrCountry(const QString& CountryCode) {
    return firstByKey(TariffTables::ArrCountries(), CountryCode, &TCountryRec::Kod, &TCountryRec::SmallName);
}

QString GetCountryKodFromNameFromArrCountry(const QString& CountryName) {
    // No country is chosen by an empty name, though rows without a name exist.
    if (CountryName.isEmpty())
        return QString();
    return firstByKey(TariffTables::ArrCountries(), CountryName, &TCountryRec::SmallName, &TCountryRec::Kod);
}

// Only nameless rows are merged: valid rows "A", "", "B", "" give the items "A", "", "B". An
// item's position is therefore not its row number; GetArrCountriesItemNoBySmallName finds the row
// from the name.
QStringList CountriesNameToComboBox(TDateTime CDate, std::span<const TCountryRec> table) {
    // Rows without a name give one empty item between them: the choice of no country.
    QStringList items;
    bool emptyItem = false;
    for (const TCountryRec& r : table) {
        if (!countryValidOn(r, CDate))
            continue;
        if (r.SmallName.isEmpty()) {
            if (emptyItem)
                continue;
            emptyItem = true;
        }
        items << r.SmallName;
    }
    return items;
}

QStringList CountriesNameToComboBox(TDateTime CDate) {
    return CountriesNameToComboBox(CDate, TariffTables::ArrCountries());
}

// Returns the index in the whole table, counting rows not valid on the date. FillCountryRec reads
// the built-in table, so only an index found in that table suits it.
int GetArrCountriesItemNoBySmallName(TDateTime CDate, const QString& SmallName,
                                     std::span<const TCountryRec> table) {
    if (SmallName.isEmpty())
        return -1; // a row without a name is no country
    for (std::size_t i = 0; i < table.size(); ++i)
        if (countryValidOn(table[i], CDate) && table[i].SmallName == SmallName)
            return int(i);
    return -1;
}

int GetArrCountriesItemNoBySmallName(TDateTime CDate, const QString& SmallName) {
    return GetArrCountriesItemNoBySmallName(CDate, SmallName, TariffTables::ArrCountries());
}

void FillCountryRec(int ItemNo, TCountryRec& CR) {
    const auto table = TariffTables::ArrCountries();
    // A name that no country valid on the date carries gives -1: the record is cleared, so no
    // earlier country stays in it.
    CR = (ItemNo >= 0 && ItemNo < int(table.size())) ? table[std::size_t(ItemNo)] : TCountryRec{};
}

// The result points into the table passed in and is good only as long as that table lives.
const TCountryRec* FindCountryRowOn(const QString& CountryKod, TDateTime CDate,
                                    std::span<const TCountryRec> table) {
    if (CountryKod.isEmpty())
        return nullptr;
    return findCountryRow(CountryKod, table,
                          [CDate](const TCountryRec& r) { return countryValidOn(r, CDate); });
}

// Decided by the first row of the code valid on the date. An empty or unknown code gives false.
bool CheckIsRNBZona(const QString& CountryKod, TDateTime CDate, std::span<const TCountryRec> table) {
    const TCountryRec* r = FindCountryRowOn(CountryKod, CDate, table);
    return r && r->Preference;
}

bool CheckIsRNBZona(const QString& CountryKod, TDateTime CDate) {
    return CheckIsRNBZona(CountryKod, CDate, TariffTables::ArrCountries());
}

// True if some row of the code valid on the date has neither flag, so a later row can decide where
// CheckIsRNBZona looks at the first only. An unknown country gives false in both, so one is not
// the negation of the other.
bool IsCountryNotInRNBZSTByArr(const QString& CountryKod, TDateTime CDate,
                               std::span<const TCountryRec> table) {
    if (CountryKod.isEmpty())
        return false;
    return findCountryRow(CountryKod, table, [CDate](const TCountryRec& r) {
               return countryValidOn(r, CDate) && !r.Preference && !r.FreeTrade;
           }) != nullptr;
}

bool IsCountryNotInRNBZSTByArr(const QString& CountryKod, TDateTime CDate) {
    return IsCountryNotInRNBZSTByArr(CountryKod, CDate, TariffTables::ArrCountries());
}

// KursVal is the price of CountVal units of the currency; a zero count is taken as 1. For 1000
// units at 9 per 10, with the dollar at 90: 1000 * 9 / (10 * 90) = 10. A zero dollar rate gives 0
// instead of a division by zero.
double ValutaToDollar(double ValueInVal, double KursVal, double CountVal, double KursDollara) {
    if (CountVal == 0)
        CountVal = 1;
    if (KursDollara == 0)
        return 0;
    return ptNumbFun::RoundTo2_(ValueInVal * KursVal / (CountVal * KursDollara));
}

double DollarToSum(double ValueInDollar, double KursDollara) {
    if (ValueInDollar == 0 || KursDollara == 0)
        return 0;
    return ptNumbFun::RoundTo2_(ValueInDollar * KursDollara);
}

QString GetStrPayNoFromPayNoList(PayNoList PayNo) {
    switch (PayNo) {
    case Pay10:
        return QStringLiteral("10");
    case Pay20:
        return QStringLiteral("20");
    case Pay27:
        return QStringLiteral("27");
    case Pay29:
        return QStringLiteral("29");
    default:
        return QString();
    }
}

// Looks for stLgota alone, while GetListOfPayLgotaDoc also takes stLgotaOrg; that list can hold
// text when this is false.
bool IsLgotaExistsInArrTnvedCodeInfoRec(PayNoList PayNo) {
    for (const TTnvedCodeInfoRec& e : CustVars::ArrTnvedCodeInfoRec)
        if (e.PayNoSet.contains(PayNo) && e.SpecialTypeSet.contains(stLgota))
            return true;
    return false;
}

QString GetListOfPayLgotaDoc(PayNoList PayNo) {
    QString s;
    for (const TTnvedCodeInfoRec& e : CustVars::ArrTnvedCodeInfoRec) {
        if (!e.PayNoSet.contains(PayNo) ||
            !(e.SpecialTypeSet.contains(stLgota) || e.SpecialTypeSet.contains(stLgotaOrg)))
            continue;
        // The separator goes in only once there is text before it, so the result does not begin
        // with an empty line.
        if (!s.isEmpty())
            s += QStringLiteral("<BR><BR>");
        s += e.InfoStr;
    }
    return s;
}

// Number and date must match in the same entry; the date is compared as text, so it must be
// written exactly in this form.
bool IsPp393_12102022InTnvedCodeInfoRec() {
    for (const TTnvedCodeInfoRec& e : CustVars::ArrTnvedCodeInfoRec)
        if (e.DocNo == QStringLiteral("ПП-393") && e.DocDate == QLatin1String("12.10.2022"))
            return true;
    return false;
}

// With the flag off the user's rate is returned without a lookup; with it on, the user's rate
// remains the fallback for a date that no row covers.
double GetStavkaNDS(bool pHowSelectNDSRate, TDateTime pDate, double pUserNDS) {
    if (!pHowSelectNDSRate)
        return pUserNDS;
    const tables::TDDMinMaxKodeRateRec* r = DatedRowOn(tables::CustFun::ArrStavkaNDS.builtIn(), pDate);
    return r ? r->Rate : pUserNDS;
}

double GetNBPVVForDate(TDateTime aDate, int Arrival, std::span<const TNBPVRec> table) {
    for (const TNBPVRec& r : table)
        if (r.Arrival == Arrival && inDayWindow(aDate, r.SDate, r.EDate))
            return r.Rate;
    // Returned when no row has this Arrival and a period covering the date; rows whose bounds are
    // not dates are passed over.
    return 1000;
}

double GetNBPVVForDate(TDateTime aDate, int Arrival) {
    return GetNBPVVForDate(aDate, Arrival, TariffTables::ArrNBPV());
}

// Compares calendar years only: with a declaration of 2024 a car of 2022 is new (2) even on 31
// December, one of 2021 is not (3). An unreadable year counts as 2000.
bool IsThisCarNew(TDateTime DateOfmGTD, const QString& CarYear) {
    return SysUtils::ToQDate(DateOfmGTD).year() - ReadCarYear(CarYear).value_or(2000) <= 2;
}

bool IsDateIn_Up145_31052022(TDateTime pDate) {
    // The upper bound is excluded, so the last day is 31.12.2026, with any time of day.
    return EncodeDate(2022, 5, 1) <= pDate && pDate < EncodeDate(2027, 1, 1);
}

// An empty or unknown country gives false through the table check; "000" is refused even if the
// table has a row for it.
bool IsKMul_1_ByUp145_31052022(TDateTime pDate, const QString& pOrCountry) {
    return IsDateIn_Up145_31052022(pDate) && IsCountryNotInRNBZSTByArr(pOrCountry, pDate) &&
           pOrCountry != QLatin1String("000");
}

// Import and export only; the last day is 31.08.2028, as the upper bound is excluded.
bool CheckIsPP207_26062025(const QString& GoodKod, TDateTime CDate, TRegimTypeImExTr pRegim) {
    return (pRegim == rtImp || pRegim == rtExp) &&
           (GoodKod.startsWith(QLatin1String("7113")) || GoodKod.startsWith(QLatin1String("7114"))) &&
           EncodeDate(2025, 9, 1) <= CDate && CDate < EncodeDate(2028, 9, 1);
}

bool IsAllIM40(const QString& Regim) {
    return oneOf(Regim, {u"ИМ40", u"ВД40", u"ПД40", u"ПР40", u"НД40", u"ПЕ40"});
}

// Name and number are joined without trimming, "ИМ" and "40" to "ИМ40", so a stray space makes the
// answer false.
bool IsThisIm40(const QString& RegimName, const QString& RegimNo) {
    return IsAllIM40(RegimName + RegimNo);
}

bool IsThisIm42(const QString& RegimName, const QString& RegimNo) {
    return oneOf(RegimName + RegimNo, {u"ИМ42", u"ВД42", u"ПД42", u"ПР42", u"НД42", u"ПЕ42"});
}

bool IsPererabotka(const QString& /*G37b*/, const QString& G37c) {
    return oneOf(G37c, {u"180", u"184", u"154"});
}

bool IsPererabotka180(const QString& G37c) {
    return G37c == QLatin1String("180");
}

bool IsThisLekarstva(const QString& G33) {
    return G33.startsWith(QLatin1String("30"));
}

bool CheckIsNowLekarstva12Date(const QString& pStrDate) {
    TDateTime d = 0;
    return TryStrToDate(pStrDate, d) &&
           inDayWindow(d, CustConst::StartLekarstva12_StrDate, CustConst::EndLekarstva12_StrDate);
}

// All three conditions must hold. Regim is the joined form, such as "ИМ40", and the day is read
// from pStrDate, so a text that is not a date gives false.
bool IsThisLekarstvaUP5707_10042019(const QString& Regim, const QString& G33, const QString& pStrDate,
                                    TDateTime /*pDate*/) {
    return CheckIsNowLekarstva12Date(pStrDate) && IsAllIM40(Regim) && IsThisLekarstva(G33);
}

bool IsZeroElectroMobileAkcizeDate(TDateTime pDate) {
    return inDayWindow(pDate, CustConst::StartElectroMobileZeroAkcizeRate_PP4397_18072019,
                       CustConst::EndElectroMobileZeroAkcizeRate_PP4397_18072019);
}

bool IsZeroElectroMobileAkcize(const QString& G33, TDateTime pDate) {
    return G33.startsWith(QLatin1String("870380")) && IsZeroElectroMobileAkcizeDate(pDate);
}

QString GetStringForLocate27RusCar(const QString& G33, const QString& OrCountryKod, TDateTime pDate) {
    // Tested before the country: code 8703800009 from country 643 gets this remark within the
    // zero-rate period and the country remark outside it.
    if (IsZeroElectroMobileAkcize(G33, pDate))
        return QStringLiteral(" (электромобили)");
    QString words;
    if (OrCountryKod == QLatin1String("643"))
        words = QStringLiteral("Российской Федерации");
    else if (OrCountryKod == QLatin1String("804"))
        words = QStringLiteral("Украины");
    else if (OrCountryKod == QLatin1String("398"))
        words = QStringLiteral("Республики Казахстан");
    else if (OrCountryKod == QLatin1String("112"))
        // Belarus is accepted by the new-car excise rule from 08.02.2017; the remark names it too.
        words = QStringLiteral("Республики Беларусь");
    return QStringLiteral(" (новые транспортные средства группы 8703, производимые и завозимые из ") + words +
           QLatin1Char(')');
}

// NoElem is written only on a match and then indexes ArrUserSelRateRec until that list changes; on
// false it keeps the caller's value, so test the result first.
bool IsExistsUserRateInArrUserSelRateRec(const QString& pPayNo, const QString& pG33, int& NoElem) {
    const auto& list = CustVars::ArrUserSelRateRec;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].PayNo == pPayNo && list[i].G33 == pG33) {
            NoElem = int(i);
            return true;
        }
    return false;
}

// Tells a rate brought down to zero from one that was zero anyway: 0 with pLRate20 of 20 is true,
// 0 with 0 is false.
bool IsZeroRate20(double pRate20, double pLRate20) {
    return pRate20 == 0 && pLRate20 > 0;
}

// The default unit is supplied only for a positive rate; with a rate of 0 a blank unit is returned
// as it came.
QString CalcEkoEI(double pEkORate, const QString& pEKOEI) {
    if (pEkORate > 0 && SysUtils::Trim(pEKOEI).isEmpty())
        return QStringLiteral("166");
    return pEKOEI;
}

TDopInfoRec PrepareSlDopInfoString(const QString& S) {
    TDopInfoRec rec;
    // Clearing first gives a defined value to the fields that a short string does not reach.
    ClearDopInfoRec(rec);
    // With fewer than four "|" the text after the last one fills the next field.
    ptStrFun::CutIntoFields(S, KordoConst::Razdelitel,
                            {&rec.MinKod, &rec.MaxKod, &rec.DocName, &rec.FileName, &rec.Prim});
    return rec;
}

} // namespace CustFun
