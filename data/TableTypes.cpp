/*
 * Parses table date texts into whole day numbers or marks, which later count as today.
 */
#include "data/TableTypes.h"

#include "foundation/SysUtils.h"

#include <cmath>

namespace tables {

int ReadDay(QStringView text) {
    const QString t = SysUtils::Trim(text.toString());
    if (t.isEmpty())
        return kDateEmpty;
    TDateTime d = 0;
    if (!SysUtils::TryStrToDate(t, d))
        return kDateBad;
    // Floor rounds down before the cast: -0.5 gives -1, not 0.
    return int(std::floor(d));
}

double ActDay(const Date& d) {
    return d.named() ? double(d.Day) : SysUtils::Date();
}

} // namespace tables
