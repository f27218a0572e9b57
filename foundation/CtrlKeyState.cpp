/*
 * Keeps one process-wide flag, false until SetCtrlKeyState first changes it.
 */
#include "foundation/CtrlKeyState.h"

namespace KordoInput {

namespace {
bool ctrlKeyState = false;
} // namespace

bool CtrlKeyState() {
    return ctrlKeyState;
}
void SetCtrlKeyState(bool down) {
    ctrlKeyState = down;
}

} // namespace KordoInput
