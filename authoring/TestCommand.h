#pragma once
// "TEST" of the menu "Отладка": the code-substitution chain of the goods code "1515907009", shown
// as text, and that code checked against appendix 3 of Cabinet resolution 43 of 30.01.2021 on
// today's date. It replaces the goods card's chain (CustVars::ArrAllSubstCodes) until the next
// goods lookup.

#include <QString>

namespace TestCommand {

inline const QString TestKod = QStringLiteral("1515907009");

// Runs the test and shows "TEST Result:= " + "true" or "false"; the result.
bool Run();

} // namespace TestCommand
