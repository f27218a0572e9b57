/*
 * Reads a whole number from text, decimal or, after "$" or "0x", hexadecimal, by passing blanks,
 * one sign and the prefix and then using up every remaining character as a digit. On refusal value
 * is left untouched.
 */
#include "platform/ini/ProfileInteger.h"

namespace platform::ini {

bool parseProfileInteger(const QString& text, int& value) {
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text.at(i).unicode() <= 0x20)
        ++i;
    while (end > i && text.at(end - 1).unicode() <= 0x20)
        --end;
    bool negative = false;
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < end && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < end && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= end)
        return false;
    // Hexadecimal may fill all 32 bits, so "$FFFFFFFF" reads as -1; decimal stops at the int
    // range, one further on the negative side.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 magnitude = 0;
    for (; i < end; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        magnitude = magnitude * quint64(base) + quint64(digit);
        // Checked after each digit, so the 64-bit magnitude cannot overflow, however long the
        // text.
        if (magnitude > limit)
            return false;
    }
    const quint32 bits = quint32(magnitude);
    // Negated as unsigned, since 2147483648 has no positive int.
    value = int(negative ? quint32(0u - bits) : bits);
    return true;
}

} // namespace platform::ini
