#!/usr/bin/env bash
# Saves a PNG picture of the calculator window after a calculation on the demonstration data: the
# calculator's window test runs under a virtual display and grabs the window.
#   tools/calc-screenshot.sh [output.png] [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$PWD/calculator-screenshot.png}"
build="${2:-${KORDO_BUILD_DIR:-$root/build}}"
test="$build/tests/calculator_ui/calculator_ui_tests"
if [ ! -x "$test" ]; then
    echo "No window test at $test: build it first (cmake --build)." >&2
    exit 1
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)." >&2; exit 1; }
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
rm -f "$out"
QT_QPA_PLATFORM=xcb KORDO_CALC_SCREENSHOT="$out" timeout 120 \
    xvfb-run -a -s "-screen 0 1280x900x24" "$test" --gtest_filter='CalcWindow.CalculateSaveOpenNewAndPrint' >/dev/null ||
    true
if [ ! -s "$out" ]; then
    echo "The window test did not save a screenshot." >&2
    exit 1
fi
echo "Saved $out"
