#pragma once
// Goods that an individual imports for non-commercial use under regime ИМ40 pay no duty, excise or
// value added tax from 01.01.2020.

#include "foundation/SysUtils.h"

#include <QString>

namespace CalcPay {

bool IsPrivateImport(TDateTime DateOfCalc, const QString& G1, bool FizFace, bool IsKomercial);

} // namespace CalcPay
