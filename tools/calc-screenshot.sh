#!/usr/bin/env bash
# Saves a PNG picture of the calculator window after a calculation on the demonstration data: the
# calculator's window test runs under a virtual display and grabs the window. With --largest, the
# calculation is one of thirteen-digit bases and sums.
#   tools/calc-screenshot.sh [--size WIDTHxHEIGHT] [--largest] [output.png] [build folder]
case_name=CalculateSaveOpenNewAndPrint
args=()
for a in "$@"; do
    if [ "$a" = --largest ]; then case_name=TheLargestFiguresShowOnOneLine; else args+=("$a"); fi
done
source "$(dirname "${BASH_SOURCE[0]}")/screenshot-preamble.sh" calculator-screenshot.png "${args[@]}"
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
    "${screenshot_xvfb[@]}" "$test" --gtest_filter="CalcWindow.$case_name" >/dev/null ||
    status=$?
if [ ! -s "$out" ]; then
    echo "The window test did not save a screenshot (it ended with status $status)." >&2
    exit 1
fi
echo "Saved $out"
