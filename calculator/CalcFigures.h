#pragma once
// The largest sum the calculator shows, and the refusal of a calculation that goes beyond it. The
// grid, the total and the printout write a sum with 15 significant digits, so a sum of at most
// 9 999 999 999 999,99 is written in plain digits exactly to the tiyin; a double holds whole tiyins
// exactly up to about 9·10^13 sums, which leaves the sums of the calculation a wide margin. Each
// input field is bounded by the input check, but their products are not: a calculation whose
// payment, base or total goes beyond the bound is refused before anything is shown.

#include "calculator/CalcInput.h"
#include "foundation/CustVars.h"

#include <QString>

#include <optional>

namespace CalcFigures {

// The largest sum, base or total the calculator shows.
inline constexpr double MaxSum = 9999999999999.99;
// MaxSum as the messages write it.
QString MaxSumText();

// A figure the calculator can show: finite and at most MaxSum either way.
bool InRange(double x);

// Empty when every figure the grid, the total and the printout show of the payment table is in
// range. Otherwise the message that refuses the calculation: the first payment (in slot order),
// or the total, that goes beyond MaxSum, which of its figures does (its sum, else its base, else a
// rate, for the recycling fee its number of base amounts), and the input fields that make it so
// large, with those values as typed: the fields are compared by what each adds to the figure in
// sums, and as many are named, the most first, as go beyond MaxSum together. A quantity is named
// with the rate of the currency its specific rate is in (none for the sum). typedKolBRV: the
// recycling fee's number of base amounts when the user typed it in the fee's window rather than
// the fee table giving it, written in plain digits.
QString OutOfRangeMessage(const CustVars::TPayTable& pays, double itogo, const CalcInput::TCalcInput& input,
                          std::optional<double> typedKolBRV = std::nullopt);

} // namespace CalcFigures
