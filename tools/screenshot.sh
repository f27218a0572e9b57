#!/usr/bin/env bash
# Starts the program under a virtual display on a temporary copy of the ready program folder,
# waits for the main window and saves a PNG picture of it. With a document entry name as the
# third argument it also opens that document in the viewer and saves <output>-viewer.png.
# The other KORDO_SCREENSHOT_* variables of the environment reach the program (KORDO_SCREENSHOT_VIEWER_Y:
# the document or register answer is pictured that many pixels down from its top); KORDO_SCREENSHOT_TIMEOUT gives it more
# than 60 seconds.
#   tools/screenshot.sh [--size WIDTHxHEIGHT] [output.png] [build folder] [document, e.g. RQ000101.htm]
source "$(dirname "${BASH_SOURCE[0]}")/screenshot-preamble.sh" kordo-screenshot.png "$@"
set -- "${screenshot_args[@]}"
document="${3:-}"
program_dir="$build/Kordo"
if [ ! -x "$program_dir/kordo" ]; then
    echo "No program at $program_dir/kordo: build it first (scripts/run or cmake --build)." >&2
    exit 1
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
cp -r "$program_dir/." "$home/"
rm -f "$out"
# The picture decides, not the exit status: the program ends itself once it has saved it.
status=0
KORDO_HOME="$home" KORDO_SCREENSHOT="$out" KORDO_SCREENSHOT_DOCUMENT="$document" timeout "${KORDO_SCREENSHOT_TIMEOUT:-60}" \
    "${screenshot_xvfb[@]}" "$home/kordo" || status=$?
if [ ! -s "$out" ]; then
    echo "The program did not save a screenshot (it ended with status $status)." >&2
    exit 1
fi
echo "Saved $out"
if [ -n "$document" ]; then
    viewer="${out%.png}-viewer.png"
    [ -s "$viewer" ] || { echo "The program did not save the viewer screenshot." >&2; exit 1; }
    echo "Saved $viewer"
fi
