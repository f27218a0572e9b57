#pragma once
// Customs routines of the tariff engine.

#include "foundation/SysUtils.h"

#include <QString>

namespace CustFun {

// The first day of the nomenclature edition in force on aDate (a whole day): 01.06.2025,
// 01.01.2023, 01.01.2018 or 01.10.2012; a date before 01.10.2012 gives 01.10.2012.
TDateTime GetTNVEDLocateDate(TDateTime aDate);
// The same edition as a text "dd.mm.yyyy"; a date before 01.10.2012 gives "01.01.2023".
QString GetTNVEDLocateDateStr(TDateTime aDate);

} // namespace CustFun
