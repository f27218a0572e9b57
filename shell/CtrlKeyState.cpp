/*
 * Holds one process-wide flag, false at start, that callers set and read.
 */
#include "shell/CtrlKeyState.h"

namespace KordoShell {

namespace {
bool ctrlKeyState = false;
} // namespace

bool CtrlKeyState() {
    return ctrlKeyState;
}
void SetCtrlKeyState(bool down) {
    ctrlKeyState = down;
}

} // namespace KordoShell
