#pragma once
// Conversions with the rules of the Delphi runtime that the whole program leans on, under the
// program's fixed regional format (decimal comma, dates "dd.mm.yyyy"). Every helper module
// converts through here; nothing uses the Linux locale.

#include <QDate>
#include <QString>
#include <stdexcept>

// A date value: days since 30.12.1899, the fraction being the time of day.
using TDateTime = double;

namespace SysUtils {

// Raised by the conversions that have no default, as EConvertError.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& msg) : std::runtime_error(msg.toStdString()) {}
};

// Trimming strips characters <= U+0020 only (no-break spaces and the like stay).
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

QString UpperCase(const QString& s); // full Unicode upper case (AnsiUpperCase)
QString LowerCase(const QString& s);
bool SameText(const QString& a, const QString& b); // case-insensitive equality
// Position of sub in s counted from 1; 0 when absent (Pos).
int Pos(const QString& sub, const QString& s);
// Characters from 1-based index, count characters (Copy); out-of-range parts are clipped.
QString Copy(const QString& s, int index, int count);

// Integers: optional blanks around, optional sign, decimal digits, or "$"/"0x" hexadecimal.
bool TryStrToInt(const QString& s, int& value);
int StrToInt(const QString& s); // throws EConvertError
int StrToIntDef(const QString& s, int def);
QString IntToStr(long long v);

// Floating point with the decimal comma of the fixed format; a point is not accepted.
// Leading and trailing blanks are allowed; exponent "E" forms are accepted.
bool TryStrToFloat(const QString& s, double& value);
double StrToFloat(const QString& s); // throws EConvertError
double StrToFloatDef(const QString& s, double def);
// 15 significant digits in the shortest form, decimal comma; exponent form ("1,5E20", "1E-5")
// as the Delphi runtime switches to it.
QString FloatToStr(double v);
// Fixed number of decimals with the decimal comma, no thousands separator (FloatToStrF ffFixed).
QString FloatToStrFixed(double v, int decimals);
// The number form of sums in grids, printed forms and dialogs (FloatToStrF ffNumber): fixed
// decimals, the integer digits grouped by three with a blank, a decimal comma: "1 234 567,50".
QString FloatToStrNumber(double v, int decimals = 2);

// Dates in the fixed format "dd.mm.yyyy": one-digit day or month, two-digit years
// (00..49 -> 20xx, 50..99 -> 19xx), blanks around the text allowed. Date only.
bool TryStrToDate(const QString& s, TDateTime& value);
TDateTime StrToDate(const QString& s); // throws EConvertError
QString DateToStr(TDateTime d);        // "dd.mm.yyyy"
QString TimeToStr(TDateTime t);        // "hh:nn:ss"

TDateTime Date(); // today, from the installed clock
TDateTime Now();  // now, from the installed clock

TDateTime EncodeDate(int year, int month, int day);
QDate ToQDate(TDateTime d);
TDateTime FromQDate(const QDate& d);
// Date part only (Trunc of the value, towards the earlier day for negative values).
TDateTime DateOf(TDateTime d);

// The fixed regional format, as text.
inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar ThousandSeparator = u' ';
inline constexpr QChar DateSeparator = u'.';
inline constexpr QChar TimeSeparator = u':';

} // namespace SysUtils
