/*
 * Maps booleans to fixed texts and "1" back to true; the comparison is exact, so "true", "Да" and
 * " 1" read as false.
 */
#include "foundation/ptConvFun.h"

namespace ptConvFun {

bool PtStrToBool(const QString& s) {
    return s == u"1";
}

QString PtBoolToStr(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString ptBoolToStrTF(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString BoolToDaNet(bool b) {
    return b ? QStringLiteral("Да") : QStringLiteral("Нет");
}

} // namespace ptConvFun
