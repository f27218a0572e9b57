#pragma once
// The holder-line routines live in the foundation; this name is kept for older includes.
#include "foundation/KordoFunHolder.h"
