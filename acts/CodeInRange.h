#pragma once
// The row test of every code-range table: MinKod <= code <= MaxKod.

#include <QStringView>

namespace SotFun {

// Min <= code <= Max in plain UTF-16 order (a shorter text before a longer one that starts with
// it): the order of QString's own comparison, written out here because every row of every table
// scan asks it twice.
inline bool CodeInRange(QStringView code, QStringView Min, QStringView Max) {
    const auto compare = [](QStringView a, QStringView b) {
        const qsizetype n = a.size() < b.size() ? a.size() : b.size();
        const char16_t* pa = a.utf16();
        const char16_t* pb = b.utf16();
        for (qsizetype i = 0; i < n; ++i)
            if (pa[i] != pb[i])
                return pa[i] < pb[i] ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    };
    return compare(code, Min) >= 0 && compare(code, Max) <= 0;
}

} // namespace SotFun
