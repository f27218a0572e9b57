/*
 * Converts between text and integers, floating-point numbers and dates. The Try functions do the
 * parsing: they answer with a bool and write value only on success, while the plain forms built on
 * them throw EConvertError and the Def forms return the fallback. A date is a double whose whole
 * part counts days from 30 December 1899 and whose fraction is the time of day; ToQDate and
 * FromQDate are the two crossings to the calendar. Finite floating-point values are first cut to
 * 15 significant decimal digits by toDecimal15, and the formatters then work on those digits, not
 * on the binary value.
 */
#include "foundation/SysUtils.h"

#include "platform/ui/Ui.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace SysUtils {

namespace {

// Everything up to U+0020 counts, so tabs, line breaks and control characters are trimmed as well;
// a no-break space (U+00A0) is not.
bool isBlank(QChar c) {
    return c.unicode() <= 0x20;
}

// ASCII digits only: callers subtract u'0' to get the value, which would go wrong for the digits
// of other scripts that QChar::isDigit accepts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Day number 0 of the date values.
qint64 baseJulianDay() {
    return QDate(1899, 12, 30).toJulianDay();
}

void throwConvert(const QString& text, const char* what) {
    // Both values go into one arg call, which fills the places in a single pass; with chained
    // calls a "%2" inside the text would itself be replaced.
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

// Decimal form of |v| rounded to 15 significant digits: the digits without trailing zeros
// and the exponent of the first digit (v = 0.d1d2... * 10^(exponent + 1)).
struct Decimal15 {
    std::string digits; // empty for zero
    int exponent = 0;   // scientific exponent of the first digit
};

// The value must be finite, which both callers check first, as the text of an infinity has no
// exponent part to find. Precision 14 means one digit before the point and 14 after it: 1234.5 is
// written as 1.23450000000000e+03 and gives digits "12345" with exponent 3. The sign is dropped
// here, so callers add it back from v.
Decimal15 toDecimal15(double v) {
    Decimal15 r;
    if (v == 0)
        return r;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const auto ePos = text.find('e');
    for (size_t i = 0; i < ePos; ++i)
        if (text[i] != '.')
            r.digits.push_back(text[i]);
    while (!r.digits.empty() && r.digits.back() == '0')
        r.digits.pop_back();
    r.exponent = std::stoi(text.substr(ePos + 1));
    return r;
}

QString nonFinite(double v) {
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString Trim(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString& s) {
    qsizetype b = 0;
    while (b < s.size() && isBlank(s.at(b)))
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s) {
    qsizetype e = s.size();
    while (e > 0 && isBlank(s.at(e - 1)))
        --e;
    return s.left(e);
}

QString UpperCase(const QString& s) {
    return s.toUpper();
}
QString LowerCase(const QString& s) {
    return s.toLower();
}

bool SameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

int Pos(const QString& sub, const QString& s) {
    // An empty sub is answered first, because indexOf would find it at 0 and the result would be
    // 1. For other texts the added 1 turns "not found" (-1) into 0.
    if (sub.isEmpty())
        return 0;
    return static_cast<int>(s.indexOf(sub)) + 1;
}

QString Copy(const QString& s, int index, int count) {
    // A start before the text moves to 1 without shortening count, so Copy("abcd", -1, 2) gives
    // "ab".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return {};
    return s.mid(index - 1, count);
}

bool TryStrToInt(const QString& s, int& value) {
    const QString t = Trim(s);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < t.size() && t.at(i) == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < t.size() && t.at(i) == u'0' && (t.at(i + 1) == u'x' || t.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    // Refuses empty text and a sign or prefix with nothing after it, such as "-" or "$".
    if (i >= t.size())
        return false;
    std::uint64_t acc = 0;
    // The negative limit is one higher so that -2147483648 parses. The limit is tested after every
    // digit, which also keeps acc far below 64-bit overflow however long the text is.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; i < t.size(); ++i) {
        int d = hex ? hexValue(t.at(i)) : (isDigit(t.at(i)) ? t.at(i).unicode() - u'0' : -1);
        if (d < 0)
            return false;
        acc = acc * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        if (acc > limit)
            return false;
    }
    // Hexadecimal texts give the 32-bit pattern, as the Delphi runtime does ($FFFFFFFF is -1).
    const auto bits = static_cast<std::uint32_t>(negative ? (~acc + 1) : acc);
    value = static_cast<int>(static_cast<std::int32_t>(bits));
    return true;
}

int StrToInt(const QString& s) {
    int v = 0;
    if (!TryStrToInt(s, v))
        throwConvert(s, "integer value");
    return v;
}

int StrToIntDef(const QString& s, int def) {
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

QString IntToStr(long long v) {
    return QString::number(v);
}

bool TryStrToFloat(const QString& s, double& value) {
    const QString t = Trim(s);
    std::string ascii; // the number rewritten with a decimal point for from_chars
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        // from_chars takes a leading minus but no plus, so a plus is consumed without being
        // copied.
        if (t.at(i) == u'-')
            ascii.push_back('-');
        ++i;
    }
    int intDigits = 0;
    int fracDigits = 0;
    // Ends up as the power of ten p in 0.d1d2... * 10^p, where d1 is the first nonzero digit:
    // "123" gives 3, "0,5" gives 0 and "0,05" gives -1. It is needed only when from_chars reports
    // a value out of range.
    int firstNonZero = 0; // position of the first significant digit relative to the comma
    bool seenNonZero = false;
    while (i < t.size() && isDigit(t.at(i))) {
        if (!seenNonZero && t.at(i) != u'0') {
            seenNonZero = true;
            firstNonZero = 0;
        }
        if (seenNonZero)
            ++firstNonZero;
        ascii.push_back(static_cast<char>(t.at(i).unicode()));
        ++intDigits;
        ++i;
    }
    if (i < t.size() && t.at(i) == DecimalSeparator) {
        ascii.push_back('.');
        ++i;
        while (i < t.size() && isDigit(t.at(i))) {
            if (!seenNonZero) {
                --firstNonZero;
                if (t.at(i) != u'0') {
                    seenNonZero = true;
                    ++firstNonZero;
                }
            }
            ascii.push_back(static_cast<char>(t.at(i).unicode()));
            ++fracDigits;
            ++i;
        }
    }
    // Digits may be missing on one side of the separator but not on both.
    if (intDigits + fracDigits == 0)
        return false;
    long long exponent = 0;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
            expNegative = t.at(i) == u'-';
            ++i;
        }
        if (i >= t.size() || !isDigit(t.at(i)))
            return false;
        while (i < t.size() && isDigit(t.at(i))) {
            // Once the exponent reaches 100000 further digits are read but not added, so a long
            // run of them cannot overflow it.
            if (exponent < 100000)
                exponent = exponent * 10 + (t.at(i).unicode() - u'0');
            ++i;
        }
        if (expNegative)
            exponent = -exponent;
        ascii += 'e' + std::to_string(exponent);
    }
    if (i != t.size())
        return false;
    double v = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // The same error code covers both ends of the range, and the sign of firstNonZero + exponent
    // tells them apart: "1e-400" gives 1 - 400 = -399 and becomes zero, "1e400" gives 401 and
    // fails.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large is an error.
        if (!seenNonZero || firstNonZero + exponent < 0) {
            value = 0;
            return true;
        }
        return false;
    }
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size())
        return false;
    value = v;
    return true;
}

double StrToFloat(const QString& s) {
    double v = 0;
    if (!TryStrToFloat(s, v))
        throwConvert(s, "floating point value");
    return v;
}

double StrToFloatDef(const QString& s, double def) {
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

QString FloatToStr(double v) {
    if (!std::isfinite(v))
        return nonFinite(v);
    const Decimal15 d = toDecimal15(v);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out;
    if (v < 0)
        out += u'-';
    const auto digits = QString::fromLatin1(d.digits.data(), static_cast<qsizetype>(d.digits.size()));
    const int n = static_cast<int>(digits.size());
    // Plain notation covers 0.0001 up to just under 1E15. Outside it one digit stands before the
    // separator: 0.0000125 has digits "125" and exponent -5, which gives 1,25E-5 with a comma as
    // separator.
    if (d.exponent < -4 || d.exponent >= 15) {
        out += digits.at(0);
        if (n > 1)
            out += DecimalSeparator + digits.mid(1);
        out += u'E' + QString::number(d.exponent);
        return out;
    }
    if (d.exponent < 0) {
        out += u'0';
        out += DecimalSeparator;
        // The zeros between the separator and the first digit: 0.0025 has exponent -3, so two of
        // them precede "25".
        out += QString(-d.exponent - 1, u'0');
        out += digits;
        return out;
    }
    const int intLen = d.exponent + 1;
    // Trailing zeros were stripped from digits and are put back here: 1200 arrives as "12" with
    // intLen 4 and gets two zeros.
    if (n <= intLen) {
        out += digits + QString(intLen - n, u'0');
    } else {
        out += digits.left(intLen) + DecimalSeparator + digits.mid(intLen);
    }
    return out;
}

QString FloatToStrFixed(double v, int decimals) {
    if (!std::isfinite(v))
        return nonFinite(v);
    if (decimals < 0)
        decimals = 0;
    if (decimals > 18)
        decimals = 18;
    const Decimal15 d = toDecimal15(v);
    if (!d.digits.empty() && d.exponent >= 15) {
        // Too many integer digits for the precision: exponent form with 15 digits.
        QString mant = QString::fromLatin1(d.digits.data(), static_cast<qsizetype>(d.digits.size()));
        mant = mant.leftJustified(15, u'0');
        QString out = v < 0 ? QStringLiteral("-") : QString();
        out += mant.at(0) + QString(DecimalSeparator) + mant.mid(1) + QStringLiteral("E+");
        out += QString::number(d.exponent).rightJustified(3, u'0');
        return out;
    }
    // Digits of the integer part and the decimals, rounded half up on the 15-digit decimal form.
    std::string digits = d.digits;
    int intLen = d.digits.empty() ? 1 : d.exponent + 1; // may be <= 0 for values below 1
    // At 0 the first digit lies just past the last decimal place and can still round up: 0.005
    // with 2 decimals has intLen -2 and keep 0, so its 5 carries and the result is 0.01. Below 0
    // the value is too small to reach the last place.
    const int keep = intLen + decimals;                 // digits kept counted from the first one
    if (keep < 0) {
        digits.clear();
    } else if (static_cast<int>(digits.size()) > keep) {
        bool carry = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        for (int k = keep - 1; carry && k >= 0; --k) {
            if (digits[static_cast<size_t>(k)] == '9') {
                digits[static_cast<size_t>(k)] = '0';
            } else {
                ++digits[static_cast<size_t>(k)];
                carry = false;
            }
        }
        // A carry that ran through all kept digits adds a new first digit. 9.995 with 2 decimals
        // keeps "999", which turns into "000" and then "1000" with intLen 2, giving 10.00.
        if (carry) {
            digits.insert(digits.begin(), '1');
            ++intLen;
        }
    }
    // Lay the kept digits out over the integer and the decimal places.
    std::string intPart;
    std::string fracPart;
    for (int k = 0; k < intLen; ++k)
        intPart.push_back(k < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(k)] : '0');
    if (intPart.empty())
        intPart.push_back('0'); // (not an assignment: GCC 12 warns falsely on it)
    // Decimal places: digit j (0-based) after the comma is digits[intLen + j].
    for (int j = 0; j < decimals; ++j) {
        const int k = intLen + j;
        fracPart.push_back(k >= 0 && k < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(k)]
                                                                         : '0');
    }
    // Tested on the rounded digits, so that -0.004 with 2 decimals is written as zero without a
    // minus.
    const bool allZero = intPart.find_first_not_of('0') == std::string::npos &&
                         fracPart.find_first_not_of('0') == std::string::npos;
    QString out;
    if (v < 0 && !allZero)
        out += u'-';
    out += QString::fromLatin1(intPart.data(), static_cast<qsizetype>(intPart.size()));
    if (decimals > 0)
        out +=
            DecimalSeparator + QString::fromLatin1(fracPart.data(), static_cast<qsizetype>(fracPart.size()));
    return out;
}

QString FloatToStrNumber(double v, int decimals) {
    QString fixed = FloatToStrFixed(v, decimals);
    if (!std::isfinite(v) || fixed.contains(u'E'))
        return fixed; // no grouping for the exponent form
    const qsizetype sign = fixed.startsWith(u'-') ? 1 : 0;
    qsizetype intEnd = fixed.indexOf(DecimalSeparator);
    if (intEnd < 0)
        intEnd = fixed.size();
    // Works from the right so that an insertion does not shift the positions still to come.
    // Stopping at sign keeps a separator from landing right after the minus: in "-123" k would be
    // 1, equal to sign, and nothing is inserted.
    for (qsizetype k = intEnd - 3; k > sign; k -= 3)
        fixed.insert(k, ThousandSeparator);
    return fixed;
}

bool TryStrToDate(const QString& s, TDateTime& value) {
    // Numbers and separators, with blanks allowed around every part.
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skipBlanks = [&] {
        while (i < n && s.at(i) == u' ')
            ++i;
    };
    // Reads one run of digits after optional spaces and fails when there is none or it is longer
    // than maxDigits. It moves the shared index i, so the calls must follow the order of the
    // parts: day, month, year.
    auto number = [&](int maxDigits, int& out, int& digits) {
        skipBlanks();
        out = 0;
        digits = 0;
        while (i < n && isDigit(s.at(i))) {
            if (++digits > maxDigits)
                return false;
            out = out * 10 + (s.at(i).unicode() - u'0');
            ++i;
        }
        return digits > 0;
    };
    auto separator = [&] {
        skipBlanks();
        if (i < n && s.at(i) == DateSeparator) {
            ++i;
            return true;
        }
        return false;
    };
    int day = 0, month = 0, year = 0, digits = 0;
    if (!number(2, day, digits) || !separator() || !number(2, month, digits) || !separator() ||
        !number(4, year, digits))
        return false;
    skipBlanks();
    if (i != n)
        return false;
    // digits was overwritten by each number call and now holds the length of the year. One or two
    // digits get a century, 49 becoming 2049 and 50 becoming 1950; a three-digit year is taken
    // literally.
    if (digits <= 2)
        year += year < 50 ? 2000 : 1900;
    if (year < 1)
        return false;
    const QDate d(year, month, day);
    if (!d.isValid())
        return false;
    value = FromQDate(d);
    return true;
}

TDateTime StrToDate(const QString& s) {
    TDateTime v = 0;
    if (!TryStrToDate(s, v))
        throwConvert(s, "date");
    return v;
}

QString DateToStr(TDateTime d) {
    // The same day is written over and over (every line of a card or a calculation writes its
    // date), and formatting through the calendar costs far more than keeping the last text.
    thread_local TDateTime lastDay = std::numeric_limits<double>::quiet_NaN();
    thread_local QString lastText;
    // lastDay starts as NaN, which equals nothing, so the first call in each thread formats. The
    // whole value is compared, so another time on the same day formats again, to the same text.
    if (!(d == lastDay)) {
        lastText = ToQDate(d).toString(QStringLiteral("dd.MM.yyyy"));
        lastDay = d;
    }
    return lastText;
}

QString TimeToStr(TDateTime t) {
    // The absolute value makes the fraction count forward from midnight for negative values too:
    // -1.25 gives 06:00:00.
    const double frac = std::fabs(t - std::trunc(t));
    qint64 ms = std::llround(frac * 86400000.0);
    // A fraction just below 1 can round up to a full day; it is held at the last millisecond so
    // that the text is 23:59:59 and not 24:00:00.
    if (ms >= 86400000)
        ms = 86400000 - 1;
    const qint64 secs = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QChar(u'0'))
        .arg((secs / 60) % 60, 2, 10, QChar(u'0'))
        .arg(secs % 60, 2, 10, QChar(u'0'));
}

TDateTime Date() {
    return FromQDate(platform::ui::clock().today());
}

TDateTime Now() {
    // The clock is read once, so date and time belong to the same moment; two reads around
    // midnight could differ by a day.
    const QDateTime now = platform::ui::clock().now();
    return FromQDate(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

TDateTime EncodeDate(int year, int month, int day) {
    const QDate d(year, month, day);
    // QDate also accepts years before 1 and after 9999, so the range is tested separately.
    if (!d.isValid() || year < 1 || year > 9999)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return FromQDate(d);
}

QDate ToQDate(TDateTime d) {
    // Truncation goes toward zero, so -1.25 falls on day -1, 29 December 1899, in step with the
    // way TimeToStr reads the fraction.
    return QDate::fromJulianDay(baseJulianDay() + static_cast<qint64>(std::trunc(d)));
}

TDateTime FromQDate(const QDate& d) {
    return static_cast<double>(d.toJulianDay() - baseJulianDay());
}

TDateTime DateOf(TDateTime d) {
    // Must cut the same way as ToQDate; floor would move -1.25 to day -2.
    return std::trunc(d);
}

} // namespace SysUtils
