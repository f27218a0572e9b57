#pragma once
// Printing a calculation: the program's template "Shablon/CalcPay.ott" filled with the window's
// inputs and the payments of the last calculation, written to the program's private temporary
// folder and opened in the word processor as a new, untitled document.

#include "calculator/CalcInput.h"
#include "foundation/CustVars.h"
#include "platform/office/OdfPlaceholders.h"

#include <QList>
#include <QString>

#include <optional>

namespace CalcPrint {

// The template in the program folder.
QString TemplatePath();

// The features texts: one line per ticked box, "не представлена" ("не  представлена" for the
// goods) when none is ticked.
QString ContractFeatures(const CalcInput::TCalcInput& input);
QString GoodsFeatures(const CalcInput::TCalcInput& input);

// One line per payment above 0 that PaySlots::Rows() prints: its label and its sum. The customs
// fee lines (CustomsFeeOfSheets and CustomsFee) start the list; every other line is preceded by a line break.
QString PaymentList(const CustVars::TPayTable& pays);

// The placeholders of the template and their values, in the order they are filled. Nothing, with
// *error, when a number field cannot be read.
std::optional<QList<platform::office::Placeholder>> Placeholders(const CalcInput::TCalcInput& input,
                                                                 const CustVars::TPayTable& pays,
                                                                 double itogo, QString* error);

// Prints: checks that the word processor and the template are there and every number reads, then
// fills and opens. pays is null when the window shows no results for these inputs: the payment
// list is then empty and the total 0. Every failure shows its message and leaves no file; true
// when the word processor was started.
bool PrintCalcPay(const CalcInput::TCalcInput& input, const CustVars::TPayTable* pays, double itogo);

} // namespace CalcPrint
