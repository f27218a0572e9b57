#pragma once
// Members of the table acts of 1995 to 2017 and of the acts of 2014 to 2016 that other subsystems
// call directly: the hygienic-certification list of 30.12.2012 (certificate test and report) and
// the fertiliser project's list of 18.12.2014.

#include "acts/ActEntryPoints.h"
#include "acts/ActTypes.h"

namespace SotFun {

// Entry points generated from the member descriptors (acts/ActEntryPoints.h):
// the hygienic-certification list on CDate; False, with the out-values untouched, after 30.04.2021.
// Its text on the session's date; a finding appends one record to the session's act-information
// list.

} // namespace SotFun
