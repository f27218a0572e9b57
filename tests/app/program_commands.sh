#!/usr/bin/env bash
# Starts the real program offscreen on a private copy of the ready program folder, sends it the
# sibling program's commands and checks its answers, then closes it and checks the files it wrote.
set -euo pipefail
program_dir="$1"
send="$2"

work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; [ -f "$work/program.log" ] && cat "$work/program.log" >&2; exit 1; }

mkdir -m 700 "$work/run" "$work/home"
cp -r "$program_dir/." "$work/home/"
export XDG_RUNTIME_DIR="$work/run" KORDO_HOME="$work/home"

"$work/home/kordo" >"$work/program.log" 2>&1 &
pid=$!

# Wait until the main window answers.
for _ in $(seq 1 100); do
    if "$send" --timeout 500 GetGoodInfo >/dev/null 2>&1; then break; fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended during start-up"
    sleep 0.2
done
[ "$("$send" GetGoodInfo)" = "result 1" ] || fail "no answer to GetGoodInfo"

# A goods code of the 2025 section: the document name goes to the sibling window, then result 6.
out="$("$send" --listen-as TfrmVelt "8703231981_ReturnPojsneniaFileNameForTnvedKod")"
echo "$out"
# (grep -q reads here-strings: in a pipeline under pipefail its early exit could fail the writer.)
grep -q '^received .*text=TnvedNoteFileName=RQ000308.htm$' <<<"$out" || fail "no file-name reply"
[ "$(tail -n 1 <<<"$out")" = 'result 6' ] || fail "file-name request did not answer 6"

# An absent code: result 1 and nothing sent.
out="$("$send" --listen-as TfrmVelt "0000000000_ReturnPojsneniaFileNameForTnvedKod")"
if grep -q '^received' <<<"$out"; then fail "a reply was sent for an absent code"; fi
[ "$(tail -n 1 <<<"$out")" = 'result 1' ] || fail "absent code did not answer 1"

# A command in the wrong letter case is a goods code like any other text.
[ "$("$send" terminatekordo)" = "result 1" ] || fail "terminatekordo did not answer 1"

# Closing without the question; the program saves its files and ends.
"$send" ImmediatelyClose >/dev/null
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then fail "the program did not end after ImmediatelyClose"; fi
wait "$pid" || fail "the program ended with an error"
pid=""
for f in Setup.ini BookMark.bkm History.hst; do
    [ -f "$work/home/$f" ] || fail "$f was not written at exit"
done
grep -q '^\[Application\]' "$work/home/Setup.ini" || fail "Setup.ini has no [Application] section"
