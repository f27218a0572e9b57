#pragma once
// Members of the acts of 2018 and 2019 that other subsystems call directly.

#include "acts/ActEntryPoints.h"
#include "acts/ActTypes.h"

namespace SotFun {

// Entry points generated from the member descriptors (acts/ActEntryPoints.h):
// the semi-finished leather list of the resolution of 03.05.2018 on CDate, earlier-edition codes
// included; the calculator's export-fee step reads only the result.

// The raw-material list of appendix 5 of the resolution of 23.05.2019 (building materials).
// The drinking-water list of appendix 4 of the regulation of the resolution of 10.10.2019.

} // namespace SotFun
