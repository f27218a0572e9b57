#include "acts/Acts2018_2019.h"

#include "acts/ActCheckCall.h"

namespace SotFun {

KORDO_ACT_CHECK_ENTRY(CheckArrPP3693_03052018_2)

KORDO_ACT_BUILDER_ENTRY(StrForCheckArrPP4335_23052019_Pr5)

KORDO_ACT_BUILDER_ENTRY(StrForCheckArrPkm861_10102019_ReglPr4)

} // namespace SotFun
