#include "acts/Acts2023.h"

#include "acts/ActCheckCall.h"
#include "acts/ActRegistry.h"

namespace SotFun {} // namespace SotFun
