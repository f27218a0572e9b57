/*
 * Turns a row flag into one of two fixed sentences by exact comparison, so each list needs the
 * function that knows its own declaration mark.
 */
#include "acts/FlagText.h"

namespace SotFun {

namespace {
const QString kDeclaration =
    QStringLiteral("(Соответствия продукции осуществляется путем декларирования соответствия)");
const QString kCertification = QStringLiteral("(Соответствие продукции подтверждается сертификацией)");
} // namespace

QString GetStrFromFlag(const QString& pFlag) {
    return pFlag == QLatin1String("*") ? kDeclaration : kCertification;
}

// Here a single "*" gives the certification sentence, as "**" does.
QString GetStrFromFlag_ArrPkm43_30012021(const QString& pFlag) {
    return pFlag == QLatin1String("***") ? kDeclaration : kCertification;
}

} // namespace SotFun
