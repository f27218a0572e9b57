#include "tariff/CustFun.h"

#include <iterator>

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

const TEdition* editionOn(TDateTime aDate) {
    for (const TEdition& e : Editions)
        if (aDate >= SysUtils::EncodeDate(e.year, e.month, e.day))
            return &e;
    return nullptr;
}
} // namespace

TDateTime GetTNVEDLocateDate(TDateTime aDate) {
    const TEdition* e = editionOn(aDate);
    // No edition is defined before 01.10.2012; the oldest one is the nearest.
    const TEdition& found = e ? *e : Editions[std::size(Editions) - 1];
    return SysUtils::EncodeDate(found.year, found.month, found.day);
}

QString GetTNVEDLocateDateStr(TDateTime aDate) {
    const TEdition* e = editionOn(aDate);
    return QString::fromLatin1(e ? e->text : "01.01.2023");
}

} // namespace CustFun
