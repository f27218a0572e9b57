/*
 * Scales a value up by a power of ten, rounds it to an integer and scales it back.
 */
#include "foundation/ptNumbFun.h"

#include <cmath>
#include <cstdint>

namespace ptNumbFun {

int GetSignNumber(double n) {
    return n < 0 ? -1 : 1;
}

long double RoundTo_(long double x, long long n) {
    // 10^18 is the largest power of ten a 64-bit integer holds.
    if (n > 18)
        n = 18;
    std::int64_t m = 1;
    for (long long i = 0; i < n; ++i)
        m *= 10;
    if (x == 0)
        return 0;
    // The addend lifts halves stored slightly low: 1.005 scales to 100.4999..., becomes 100.50001
    // and gives 1.01.
    const long double scaled = x * static_cast<long double>(m) + 0.00001L;
    return std::nearbyint(scaled) / static_cast<long double>(m);
}

double RoundTo2_(double x) {
    return static_cast<double>(RoundTo_(x, 2));
}

double RoundTo3_(double x) {
    return static_cast<double>(RoundTo_(x, 3));
}

} // namespace ptNumbFun
