#pragma once
// Dates in the program's format "dd.mm.yyyy"; "today" comes from the installed clock.

#include "foundation/SysUtils.h"

namespace ptDateFun {

// True when s converts to a date (s is not trimmed).
bool IsStrDateValid(const QString& s);
// s trimmed and converted to a date; today when it is empty or no date.
TDateTime StrToDateOrNow(const QString& s);
// s converted to a date without trimming; today when that fails.
TDateTime ptStrToDate(const QString& s);
int GetYear(TDateTime d);
// The digits of the current time written "hh:nn:ss" ("hhnnss"); the argument is not used.
QString TimeToFileName(TDateTime aDate = 0);

} // namespace ptDateFun
