#!/usr/bin/env bash
# Runs the whole program under a virtual display against the local register stand-in: the
# register window is opened, given a goods code and answered, and a PNG picture of it is saved
# as <output>-reestr.png (next to <output>.png, the main window).
# With an HTML file as the fourth argument the stand-in answers with that page.
#   tools/reestr-screenshot.sh [--size WIDTHxHEIGHT] [output.png] [build folder] [goods code] [answer.html]
source "$(dirname "${BASH_SOURCE[0]}")/screenshot-preamble.sh" kordo-screenshot.png "$@"
set -- "${screenshot_args[@]}"
code="${3:-8703231981}"
answer="${4:-}"
server_program="$build/tests/common/reestr-test-server"
[ -x "$server_program" ] || { echo "No $server_program: build it first." >&2; exit 1; }
shot="${out%.png}-reestr.png"
rm -f "$shot"

log="$(mktemp)"
if [ -n "$answer" ]; then
    "$server_program" file "$answer" >"$log" &
else
    "$server_program" >"$log" &
fi
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 1 100); do
    grep -q '^CA=' "$log" && break
    kill -0 "$server_pid" 2>/dev/null || { echo "The register stand-in did not start." >&2; exit 1; }
    sleep 0.1
done
url="$(sed -n 's/^URL=//p' "$log")"
ca="$(sed -n 's/^CA=//p' "$log")"
[ -n "$url" ] && [ -n "$ca" ] || { echo "The register stand-in gave no address." >&2; exit 1; }

KORDO_REESTR_URL="$url" KORDO_REESTR_CA="$ca" KORDO_SCREENSHOT_REESTR="$code" \
    "$root/tools/screenshot.sh" --size "$screenshot_size" "$out" "$build"
grep -q "^REQUEST /iGtdBase/iShowBase.php/GetReestrTC?&In1=.*&G33=$code&" "$log" ||
    { echo "The register stand-in received no register request for $code." >&2; cat "$log" >&2; exit 1; }
[ -s "$shot" ] || { echo "The program did not save the register screenshot." >&2; exit 1; }
echo "Saved $shot"
