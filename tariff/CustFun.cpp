#include "tariff/CustFun.h"

namespace CustFun {

namespace {
struct TEdition {
    int year, month, day;
    const char* text;
};
// Newest first: the first edition that starts on or before the date is in force.
constexpr TEdition Editions[] = {
    {2025, 6, 1, "01.06.2025"},
    {2023, 1, 1, "01.01.2023"},
    {2018, 1, 1, "01.01.2018"},
    {2012, 10, 1, "01.10.2012"},
};

// No edition is defined before 01.10.2012; such a date is given the edition of 01.01.2023 in both
// forms. The date and its text always name the same edition.
const TEdition& editionOn(TDateTime aDate) {
    for (const TEdition& e : Editions)
        if (aDate >= SysUtils::EncodeDate(e.year, e.month, e.day))
            return e;
    constexpr const TEdition& BeforeTheOldest = Editions[1]; // 01.01.2023
    return BeforeTheOldest;
}
} // namespace

TDateTime GetTNVEDLocateDate(TDateTime aDate) {
    const TEdition& e = editionOn(aDate);
    return SysUtils::EncodeDate(e.year, e.month, e.day);
}

QString GetTNVEDLocateDateStr(TDateTime aDate) {
    return QString::fromLatin1(editionOn(aDate).text);
}

} // namespace CustFun
