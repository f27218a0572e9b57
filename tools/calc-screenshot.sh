#!/usr/bin/env bash
# Saves a PNG picture of the calculator window after a calculation on the demonstration data: the
# calculator's window test runs under a virtual display and grabs the window.
#   tools/calc-screenshot.sh [--size WIDTHxHEIGHT] [output.png] [build folder]
source "$(dirname "${BASH_SOURCE[0]}")/screenshot-preamble.sh" calculator-screenshot.png "$@"
set -- "${screenshot_args[@]}"
test="$build/tests/calculator_ui/calculator_ui_tests"
if [ ! -x "$test" ]; then
    echo "No window test at $test: build it first (cmake --build)." >&2
    exit 1
fi
rm -f "$out"
# The picture decides, not the exit status.
status=0
QT_QPA_PLATFORM=xcb KORDO_CALC_SCREENSHOT="$out" timeout 120 \
    "${screenshot_xvfb[@]}" "$test" --gtest_filter='CalcWindow.CalculateSaveOpenNewAndPrint' >/dev/null ||
    status=$?
if [ ! -s "$out" ]; then
    echo "The window test did not save a screenshot (it ended with status $status)." >&2
    exit 1
fi
echo "Saved $out"
