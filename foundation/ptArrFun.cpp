/*
 * Searches an array from front to back for an integer; the initializer-list form wraps its list in
 * a span without copying it.
 */
#include "foundation/ptArrFun.h"

#include <algorithm>

namespace ptArrFun {

bool IsIntegerInArray(int k, std::span<const int> values) {
    return std::find(values.begin(), values.end(), k) != values.end();
}

bool IsIntegerInArray(int k, std::initializer_list<int> values) {
    return IsIntegerInArray(k, std::span<const int>(values.begin(), values.size()));
}

} // namespace ptArrFun
