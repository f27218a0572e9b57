#pragma once
// Boolean values as the texts of the program's files and windows.

#include <QString>

namespace ptConvFun {

bool PtStrToBool(const QString& s); // true exactly for "1"
QString PtBoolToStr(bool b);        // "1" / "0"
QString ptBoolToStrTF(bool b);      // "true" / "false"
QString BoolToDaNet(bool b);        // "Да" / "Нет"

} // namespace ptConvFun
