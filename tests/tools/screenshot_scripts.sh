#!/usr/bin/env bash
# Runs the screenshot scripts of tools/ against stand-ins: an xvfb-run that records its screen and
# runs the command, and a build folder whose program and window test save the picture they are
# asked for. Each script must save into a folder that does not exist yet and give the virtual
# screen 1024x768, or the size of --size.
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

mkdir -p "$work/bin" "$work/build/Kordo" "$work/build/tests/calculator_ui"
cat >"$work/bin/xvfb-run" <<'STUB'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do
    case "$1" in
    -a) shift ;;
    -s) echo "$2" >>"$XVFB_LOG"; shift 2 ;;
    *) break ;;
    esac
done
exec "$@"
STUB
# The program and the window test write a picture where the scripts tell them to.
printf '#!/usr/bin/env bash\necho picture >"$KORDO_SCREENSHOT"\n' >"$work/build/Kordo/kordo"
printf '#!/usr/bin/env bash\necho picture >"$KORDO_CALC_SCREENSHOT"\n' \
    >"$work/build/tests/calculator_ui/calculator_ui_tests"
chmod +x "$work/bin/xvfb-run" "$work/build/Kordo/kordo" "$work/build/tests/calculator_ui/calculator_ui_tests"
export PATH="$work/bin:$PATH" XVFB_LOG="$work/xvfb.log"

# script | size arguments | screen xvfb-run must get
cases=(
    "screenshot.sh||-screen 0 1024x768x24"
    "screenshot.sh|--size 800x600|-screen 0 800x600x24"
    "calc-screenshot.sh||-screen 0 1024x768x24"
    "calc-screenshot.sh|--size=1280x1024|-screen 0 1280x1024x24"
)
n=0
for c in "${cases[@]}"; do
    IFS='|' read -r script size screen <<<"$c"
    n=$((n + 1))
    out="$work/new$n/folder/shot.png"
    : >"$XVFB_LOG"
    # shellcheck disable=SC2086 # the size arguments are split on purpose
    "$root/tools/$script" $size "$out" "$work/build" >"$work/log" 2>&1 ||
        fail "$script $size: $(cat "$work/log")"
    [ -s "$out" ] || fail "$script $size saved no picture in a new folder"
    [ "$(cat "$XVFB_LOG")" = "$screen" ] || fail "$script $size: xvfb-run got \"$(cat "$XVFB_LOG")\", not \"$screen\""
done

# A size that is not WIDTHxHEIGHT is refused before anything runs.
: >"$XVFB_LOG"
if "$root/tools/screenshot.sh" --size 1024 "$work/bad.png" "$work/build" >"$work/log" 2>&1; then
    fail "screenshot.sh took --size 1024"
fi
grep -q "Not a screen size: 1024" "$work/log" || fail "no reason for a bad size: $(cat "$work/log")"
[ ! -s "$XVFB_LOG" ] || fail "xvfb-run ran for a bad size"
echo "$n runs and a refused size as expected"
