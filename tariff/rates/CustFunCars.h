#pragma once
// Rules of their own for motor vehicles: which codes are vehicles, how many a goods item holds,
// whether a year of manufacture is acceptable, the engine-volume bounds of the duty and excise
// rows, the excise of cars traded with free-trade partners before 01.08.2020, and the codes of the
// recycling fee.

#include "foundation/SysUtils.h"

#include <QString>

#include <optional>

namespace CustFun {

// Codes of headings 8702 to 8705 up to "870599999", except "8704213100".
bool IsAutoKode(const QString& GoodKod);
// The number of vehicles of an item: G31d for a vehicle code (at least 1), else 1.
int SetAvtoCountByG33(int G31d, const QString& G33);
// A year of manufacture as the decimal digits it is written in, blanks around it aside; none for
// any other text (a sign, a "$" or "0x" of a hexadecimal number, an exponent, a blank inside).
std::optional<int> ReadCarYear(const QString& CarYear);
// A year of exactly four decimal digits; any year for goods that are no vehicle.
bool Check_CarYear(const QString& CarYear);
bool Check_G31c(const QString& GoodKod, const QString& CarYear);

// Some duty (excise) row of the code valid on CDate bounds the engine volume. An unreadable start
// counts as today, an empty or unreadable end as 01.01.2100.
bool IsMinMaxKub20(const QString& GoodKod, TDateTime CDate);
bool IsMinMaxKub27(const QString& GoodKod, TDateTime CDate);
// The engine volume VDvig (cm3) fits a bounded row of the code valid on CDate, or the code has no
// row the volume concerns. MinKub and MaxKub receive the bounds of the last bounded row met and are
// left alone when none was met.
bool CheckValidVDvigatela20(const QString& GoodKod, double VDvig, TDateTime CDate, double& MinKub,
                            double& MaxKub);
bool CheckValidVDvigatela27(const QString& GoodKod, double VDvig, TDateTime CDate, double& MinKub,
                            double& MaxKub);

// The reduced excise rate of cars from free-trade partners on a date (0 when none holds).
double GetRateFromArrRate27RusUkrCar(TDateTime DateOfmGTD);
// Before 01.08.2020, for a car traded from and originating in the same partner country: the
// reduced excise (or none for electric cars) into the excise fields of CustVars::GoodRec. Otherwise
// those fields are cleared and the result is false.
bool Locate27RusCar(const QString& GoodCode, const QString& TradeCountryKod, const QString& CountryOrKod,
                    TDateTime DateOfmGTD);
// Before 01.08.2020, the vehicle codes that pay no excise when traded from and originating in the
// same partner country. Changes no global.
bool LocateNoPay27CarForCountry(const QString& GoodKod, const QString& TradeCountryKod,
                                const QString& CountryOrKod, const QString& CarYear, TDateTime DateOfmGTD);

} // namespace CustFun

namespace CalcPay {

// Some row of the recycling-fee table holds the code; no date is tested.
bool IsAvtoUtilSborKod(const QString& GoodKod);

} // namespace CalcPay
