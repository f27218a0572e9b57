#pragma once
// Array routines.

#include <initializer_list>
#include <span>

namespace ptArrFun {

// True when k occurs in the array (an empty array never holds it).
bool IsIntegerInArray(int k, std::span<const int> values);
bool IsIntegerInArray(int k, std::initializer_list<int> values);

} // namespace ptArrFun
