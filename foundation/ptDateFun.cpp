/*
 * Converts date texts through SysUtils, with today standing in for a text that does not convert; a
 * caller that must tell the two apart asks IsStrDateValid.
 */
#include "foundation/ptDateFun.h"

#include "foundation/ptStrFun.h"

namespace ptDateFun {

bool IsStrDateValid(const QString& s) {
    TDateTime d = 0;
    return SysUtils::TryStrToDate(s, d);
}

TDateTime StrToDateOrNow(const QString& s) {
    return ptStrToDate(SysUtils::Trim(s));
}

TDateTime ptStrToDate(const QString& s) {
    TDateTime d = 0;
    return SysUtils::TryStrToDate(s, d) ? d : SysUtils::Date();
}

int GetYear(TDateTime d) {
    return SysUtils::ToQDate(d).year();
}

QString TimeToFileName(TDateTime /*aDate*/) {
    // At 14:05:09 this gives "140509", so two calls within one second return the same text.
    const QString digits = ptStrFun::LeaveOnlyDigitsInString(SysUtils::TimeToStr(SysUtils::Now()));
    return digits.isEmpty() ? QStringLiteral("00000") : digits;
}

} // namespace ptDateFun
