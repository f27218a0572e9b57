#pragma once
// The member of the acts of 2023 that the payment calculator asks, and the builders of this group
// that the aggregator of the later acts runs around its own lists.

#include "acts/ActEntryPoints.h"
#include "acts/ActTypes.h"

namespace SotFun {

// Entry points generated from the member descriptors (acts/ActEntryPoints.h):
// the leather list of the resolution of 11.10.2023, found only before 01.01.2025; the calculator's
// export-fee step reads only the result.

} // namespace SotFun
