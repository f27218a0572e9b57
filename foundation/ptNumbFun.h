#pragma once
// Number routines: the sign and the rounding that every payment sum goes through.

namespace ptNumbFun {

// 1 for n >= 0, -1 for n < 0.
int GetSignNumber(double n);
// x rounded to n decimals: round(x * 10^n + 0.00001) / 10^n, halves to the even integer;
// 0 stays 0, n <= 0 rounds to an integer.
long double RoundTo_(long double x, long long n);
double RoundTo2_(double x);
double RoundTo3_(double x);

} // namespace ptNumbFun
