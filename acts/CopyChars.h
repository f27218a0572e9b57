#pragma once
// Copies a text's characters to a place and gives the place after them: a short text (a lead-in, a
// bracket, a delimiter, a note) with a few moves of fixed size, a long one with memcpy. The texts of
// the legal acts are put together from many short pieces, and for those a call of memcpy costs more
// than the copy itself.

#include <QChar>
#include <QStringView>

#include <cstddef>
#include <cstring>

namespace acts {

inline QChar* CopyChars(QStringView text, QChar* at) {
    const qsizetype n = text.size();
    const QChar* from = text.data();
    if (n > 16) {
        std::memcpy(at, from, std::size_t(n) * sizeof(QChar));
    } else if (n >= 8) { // the first 8 characters and the last 8, which may overlap
        std::memcpy(at, from, 8 * sizeof(QChar));
        std::memcpy(at + n - 8, from + n - 8, 8 * sizeof(QChar));
    } else if (n >= 4) { // the first 4 and the last 4
        std::memcpy(at, from, 4 * sizeof(QChar));
        std::memcpy(at + n - 4, from + n - 4, 4 * sizeof(QChar));
    } else {
        if (n > 0)
            at[0] = from[0];
        if (n > 1)
            at[1] = from[1];
        if (n > 2)
            at[2] = from[2];
    }
    return at + n;
}

} // namespace acts
