#pragma once
// The calculator's result: the total of the payment table and the rows of the result grid, built
// without a window so that the window, the print-out and the probe show the same.

#include "foundation/CustVars.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace CalcGrid {

// A sum as the grid and the print-out show it: two decimals, a blank between thousands, a decimal
// comma ("1 234 567,50").
QString FormatSum(double x);

// The total of the payments that are due: the slots PaySlots::Rows() counts, in slot order,
// rounded to two decimals.
double TotalOf(const CustVars::TPayTable& pays);

// The grid's column headings and widths.
QStringList Headings();
std::vector<int> ColumnWidths();

// The rows of the grid: the headings, one row per payment above 0 in the grid's order
// (PaySlots::GridRows()), and
// "Итого:" with the total when it is above 0. Every row has six cells.
std::vector<QStringList> PayGridRows(const CustVars::TPayTable& pays, double itogo);

} // namespace CalcGrid
