#include "acts/Acts2018_2019.h"

#include "acts/ActCheckCall.h"

namespace SotFun {} // namespace SotFun
