# What every screenshot script starts with; each sources it first:
#   source "$(dirname "${BASH_SOURCE[0]}")/screenshot-preamble.sh" DEFAULT.png "$@"
#   set -- "${screenshot_args[@]}"
# It takes "--size WIDTHxHEIGHT" (or "--size=...") from anywhere among the arguments: the size of
# the virtual screen, 1024x768 when not given, the size we look at. Then, from the positional
# arguments left: $out, the picture (the first argument or DEFAULT.png in the current folder) made
# absolute, with its folder made; $build, the build folder (the second argument, KORDO_BUILD_DIR
# or build/ of the checkout). $root is the checkout. "${screenshot_xvfb[@]}" COMMAND runs COMMAND
# under a virtual screen of that size.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
screenshot_default="$1"
shift

screenshot_size=1024x768
screenshot_args=()
while [ $# -gt 0 ]; do
    case "$1" in
    --size)
        [ $# -ge 2 ] || { echo "--size needs WIDTHxHEIGHT." >&2; exit 2; }
        screenshot_size="$2"
        shift 2
        ;;
    --size=*)
        screenshot_size="${1#--size=}"
        shift
        ;;
    *)
        screenshot_args+=("$1")
        shift
        ;;
    esac
done
[[ "$screenshot_size" =~ ^[1-9][0-9]{1,4}x[1-9][0-9]{1,4}$ ]] ||
    { echo "Not a screen size: $screenshot_size (WIDTHxHEIGHT, e.g. 1024x768)." >&2; exit 2; }

out="${screenshot_args[0]:-$PWD/$screenshot_default}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"
build="${screenshot_args[1]:-${KORDO_BUILD_DIR:-$root/build}}"

command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)." >&2; exit 1; }
screenshot_xvfb=(xvfb-run -a -s "-screen 0 ${screenshot_size}x24")
