#pragma once
// Where the next extra viewer window opens: one cascade step below and to the right of the
// window opened or resized last, brought back to the top left when it would leave the screen.

#include "foundation/ptAppFun.h"

namespace viewer {

ptAppFun::TFormPlace NextFramePlace(const ptAppFun::TFormPlace& last, int screenWidth, int screenHeight);

} // namespace viewer
