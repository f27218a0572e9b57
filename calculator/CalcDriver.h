#pragma once
// One calculation of the calculator: the dispatcher by the calculation date and the driver that
// fills the declaration record, runs the legal-act aggregator and calls the payment engine in its
// fixed order of payments. A run reads the input record once: the date is parsed once and its
// text made once from it, the numbers and the vehicle count are read once. Every dialog goes through the
// tariff and calculator dialog interfaces and platform/ui; the preference letters chosen on the way are
// written back into the input record.

#include "calculator/CalcInput.h"
#include "foundation/CustType.h"

namespace CalcDriver {

// Runs the driver of the calculation date in edG7b (the input check has passed). True when every
// payment was calculated; an early end leaves the payment tables cleared and the total 0.
bool CalcCustomsPay(CalcInput::TCalcInput& input);

// The driver from 01.06.2025: the goods code rates every payment as entered.
bool CalcCustomsPay_After_01062025(CalcInput::TCalcInput& input);

// The privilege step of one payment (20, 27 or 29): the privilege dialog for a regime "ИМ40"
// whose act-information list holds a privilege for the payment.
void ShowSelLgotaWindows(bool aNeedShow, CustType::PayNoList aPayNo);

// The payment tables cleared and the total 0: what an early end and a new calculation leave.
void ClearResults();

// Runs the driver, the earlier one with mapTo2017; an early end or an error leaves no result.
bool RunDriver(CalcInput::TCalcInput& input, bool mapTo2017);

// The number of vehicles: empty, "0" or anything that is no whole number above 0 reads as 1.
int KolAvto(const CalcInput::TCalcInput& input);

} // namespace CalcDriver

namespace PrevCalcUnit {

// The driver before 01.06.2025: a code of the 2022 edition is rated for the duty and the
// recycling fee by its code of the 2017 edition, chosen in the code-choice dialog when there are
// several.
bool CalcCustomsPay_Before_01062025(CalcInput::TCalcInput& input);

} // namespace PrevCalcUnit
