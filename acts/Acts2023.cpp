#include "acts/Acts2023.h"

#include "acts/ActCheckCall.h"
#include "acts/ActRegistry.h"

namespace SotFun {

KORDO_ACT_CHECK_ENTRY(CheckArrPp331_11102023)

KORDO_ACT_BUILDER_ENTRY(StrForChecArrUp217_28122023)

KORDO_ACT_BUILDER_ENTRY(StrForChecArrProtUzbTadj_09032018_Pr1)

KORDO_ACT_BUILDER_ENTRY(StrForCheckArrPkm818_27092019_Pr1)

} // namespace SotFun
