#pragma once
// Small customs questions that the rate getters, the goods card, the dialogs and the payment
// engine ask: names of units, currencies and countries; what holds on a date; what a regime,
// procedure or code is; what the act-information list and the user's fixed rates say.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>
#include <QStringList>

#include <span>

namespace CustFun {

// Name lookups: the first row whose key equals the argument exactly; empty when none.
QString GetSmallNameEdIzmFromKodUseArrEdIzm(const QString& Kod); // an empty code is "166"; no trimming
QString GetValNameByValKod(const QString& Kod);
// A currency code the currency table has no name for; an empty code names no currency.
bool IsUnknownCurrency(const QString& Kod);
QString GetCountrySmallNameFromCodeInArrCountry(const QString& CountryCode);
// An empty name gives an empty code: rows without a name are never matched by name.
QString GetCountryKodFromNameFromArrCountry(const QString& CountryName);

// The short names of the countries valid on CDate, in table order (the items of a country box);
// rows without a name give a single empty item, the choice of no country.
QStringList CountriesNameToComboBox(TDateTime CDate);
QStringList CountriesNameToComboBox(TDateTime CDate, std::span<const CustType::TCountryRec> table);
// Index of the first country row valid on CDate with this short name; -1 when none and for an
// empty name.
int GetArrCountriesItemNoBySmallName(TDateTime CDate, const QString& SmallName);
int GetArrCountriesItemNoBySmallName(TDateTime CDate, const QString& SmallName,
                                     std::span<const CustType::TCountryRec> table);
// Copies country row ItemNo into CR; an index outside the table clears CR.
void FillCountryRec(int ItemNo, CustType::TCountryRec& CR);

// Country predicates of the import-duty multiplier. A row date that is not a date counts as today.
// The first row of the country code that holds on CDate; nullptr when none.
const CustType::TCountryRec* FindCountryRowOn(const QString& CountryKod, TDateTime CDate,
                                              std::span<const CustType::TCountryRec> table);
bool CheckIsRNBZona(const QString& CountryKod, TDateTime CDate);
bool CheckIsRNBZona(const QString& CountryKod, TDateTime CDate, std::span<const CustType::TCountryRec> table);
bool IsCountryNotInRNBZSTByArr(const QString& CountryKod, TDateTime CDate);
bool IsCountryNotInRNBZSTByArr(const QString& CountryKod, TDateTime CDate,
                               std::span<const CustType::TCountryRec> table);

// Money conversions, rounded to two decimals.
double ValutaToDollar(double ValueInVal, double KursVal, double CountVal, double KursDollara);
double DollarToSum(double ValueInDollar, double KursDollara);

// Payment numbers and the act-information list.
QString GetStrPayNoFromPayNoList(CustType::PayNoList PayNo);
bool IsLgotaExistsInArrTnvedCodeInfoRec(CustType::PayNoList PayNo);
QString GetListOfPayLgotaDoc(CustType::PayNoList PayNo);
bool IsPp393_12102022InTnvedCodeInfoRec();

// Dated rules.
// The VAT rate in per cent: pUserNDS when pHowSelectNDSRate is false, else the rate of pDate in the
// table data/tariff/tables/CustFun.ArrStavkaNDS.json (pUserNDS on a day no row holds).
double GetStavkaNDS(bool pHowSelectNDSRate, TDateTime pDate, double pUserNDS);
double GetNBPVVForDate(TDateTime aDate, int Arrival);
double GetNBPVVForDate(TDateTime aDate, int Arrival, std::span<const CustType::TNBPVRec> table);
bool IsThisCarNew(TDateTime DateOfmGTD, const QString& CarYear);
bool IsDateIn_Up145_31052022(TDateTime pDate);
bool IsKMul_1_ByUp145_31052022(TDateTime pDate, const QString& pOrCountry);
bool CheckIsPP207_26062025(const QString& GoodKod, TDateTime CDate, CustType::TRegimTypeImExTr pRegim);

// Regime and procedure predicates.
bool IsAllIM40(const QString& Regim);
bool IsThisIm40(const QString& RegimName, const QString& RegimNo);
bool IsThisIm42(const QString& RegimName, const QString& RegimNo);
bool IsPererabotka(const QString& G37b, const QString& G37c);
bool IsPererabotka180(const QString& G37c);

// Medicines.
bool IsThisLekarstva(const QString& G33);
bool CheckIsNowLekarstva12Date(const QString& pStrDate);
bool IsThisLekarstvaUP5707_10042019(const QString& Regim, const QString& G33, const QString& pStrDate,
                                    TDateTime pDate);

// Electric vehicles and the remark of the excise line on new cars.
bool IsZeroElectroMobileAkcizeDate(TDateTime pDate);
bool IsZeroElectroMobileAkcize(const QString& G33, TDateTime pDate);
QString GetStringForLocate27RusCar(const QString& G33, const QString& OrCountryKod, TDateTime pDate);

// Fixed rates and rate marks.
bool IsExistsUserRateInArrUserSelRateRec(const QString& pPayNo, const QString& pG33, int& NoElem);
bool IsZeroRate20(double pRate20, double pLRate20);
QString CalcEkoEI(double pEkORate, const QString& pEKOEI);

// One line of the extra-information list cut at its first four "|" into the record.
CustType::TDopInfoRec PrepareSlDopInfoString(const QString& S);

} // namespace CustFun
