/*
 * Shifts the last window's corner by the two cascade offsets and keeps its size;
 * CorrectFormPlacement comes last, since it must judge the shifted place against the screen.
 */
#include "viewer/FramePlacement.h"

#include "foundation/UGlVar.h"

namespace viewer {

ptAppFun::TFormPlace NextFramePlace(const ptAppFun::TFormPlace& last, int screenWidth, int screenHeight) {
    ptAppFun::TFormPlace p;
    p.Top = last.Top + UGlVar::ArrangeFormsVerticalOffset;
    p.Left = last.Left + UGlVar::ArrangeFormsHorizontalOffset;
    p.Height = last.Height;
    p.Width = last.Width;
    ptAppFun::CorrectFormPlacement(p.Top, p.Left, p.Height, p.Width, screenWidth, screenHeight);
    return p;
}

} // namespace viewer
