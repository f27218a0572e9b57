#pragma once
// String lists for tests, written as brace lists of lines.

#include "foundation/TStringList.h"

namespace TestLists {

inline TStringList listOf(const QStringList& lines) {
    TStringList l;
    for (const QString& s : lines)
        l.Add(s);
    return l;
}

} // namespace TestLists
