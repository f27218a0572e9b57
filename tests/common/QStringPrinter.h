#pragma once
// Shows QString values as UTF-8 text in test failure messages.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
