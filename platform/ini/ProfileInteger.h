#pragma once
// Whole numbers in settings files, read the way Delphi's profile routines read them.

#include <QString>

namespace platform::ini {

// Parses an optional sign followed by decimal digits, or by "$", "0x" or "0X" and hexadecimal
// digits; blanks around the number are ignored. A decimal number must fit an int; a hexadecimal
// one may use all 32 bits ("$FFFFFFFF" is -1). False for anything else ("", "12abc", "1.5").
bool parseProfileInteger(const QString& text, int& value);

} // namespace platform::ini
