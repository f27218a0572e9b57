#!/usr/bin/env bash
# Runs the window frames test on a virtual 1024 x 768 X display of its own, under the window
# manager openbox ("openbox"), under openbox set to put every window elsewhere than the program
# asks as it maps it ("openbox-moving", openbox-moving.xml), or without a window manager
# ("none"). Any missing program fails the run.
#   window_frames.sh <test program> openbox|openbox-moving|none [gtest arguments...]
set -euo pipefail
test_program="$1"
wm="$2"
shift 2
command -v xvfb-run >/dev/null || { echo "FAILED: xvfb-run is missing (package xvfb)" >&2; exit 1; }
case "$wm" in
openbox | openbox-moving) command -v openbox >/dev/null || { echo "FAILED: openbox is missing (package openbox)" >&2; exit 1; } ;;
none) ;;
*) echo "FAILED: no such window manager choice: $wm" >&2; exit 2 ;;
esac

rc=""
[ "$wm" != openbox-moving ] || rc="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/openbox-moving.xml"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Inside the display: the window manager first, once it has started, then the test.
cat >"$work/inside.sh" <<'INSIDE'
set -euo pipefail
wm="$1"; rc="$2"; ready="$3"; test_program="$4"; shift 4
wm_pid=""
if [ "$wm" != none ]; then
    config=()
    [ -z "$rc" ] || config=(--config-file "$rc")
    openbox "${config[@]}" --startup "touch $ready" >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 100); do
        [ -e "$ready" ] && break
        kill -0 "$wm_pid" 2>/dev/null || { echo "FAILED: openbox ended at start" >&2; exit 1; }
        sleep 0.1
    done
    [ -e "$ready" ] || { echo "FAILED: openbox did not start" >&2; exit 1; }
    export KORDO_FRAMES_WM=1
else
    export KORDO_FRAMES_WM=0
fi
status=0
QT_QPA_PLATFORM=xcb "$test_program" "$@" || status=$?
[ -z "$wm_pid" ] || { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
exit "$status"
INSIDE
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$wm" "$rc" "$work/wm-ready" "$test_program" "$@" || status=$?
exit "$status"
