#pragma once
// State of the calculator that outlives one calculation: the total of the last calculation and
// the message of the dictionary fields.

#include <QString>

namespace CalcCP {

// The rounded total of the last calculation (GetItogo).
extern double Itogo;

// Shown when a key would edit a field that only a dictionary fills.
extern const QString MessageFieldFromSpr;

// Itogo := the total of CustVars::GoodPay; returns it.
double GetItogo();

void ResetForTests();

} // namespace CalcCP
