#pragma once
// The Control key as read when the main window was last activated or clicked, or at the last link
// click in a viewer. The search window decides by it between the main viewer and a new extra one.

namespace KordoInput {

bool CtrlKeyState();
void SetCtrlKeyState(bool down);

} // namespace KordoInput
