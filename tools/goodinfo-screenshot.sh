#!/usr/bin/env bash
# Starts the program under a virtual display on a temporary copy of the ready program folder and
# saves pictures of the goods card on a goods code's node (<output>-goodinfo.png), of the card with
# its code list (<output>-codies.png), of the privilege dialog over the import-duty privileges the
# card finds for a code typed into its code field (<output>-lgota.png) and of the rate-choice dialog over the import-duty rows of a
# code (<output>-rate.png), beside the main window (<output>).
#   tools/goodinfo-screenshot.sh [--size WIDTHxHEIGHT] [output.png] [build folder] [goods code]
#                                [codes of the list, comma-separated] [code of the rate dialog]
#                                [code of the privilege dialog]
source "$(dirname "${BASH_SOURCE[0]}")/screenshot-preamble.sh" kordo-goodinfo.png "$@"
set -- "${screenshot_args[@]}"
code="${3:-8539514099}"
codies="${4:-2208907809,3901109000,2004109100}"
rate_code="${5:-8539514099}"
lgota_code="${6:-3901109000}"
base="${out%.png}"
rm -f "$base-goodinfo.png" "$base-codies.png" "$base-lgota.png" "$base-rate.png"
KORDO_SCREENSHOT_GOODINFO="$code" KORDO_SCREENSHOT_CODIES="$codies" KORDO_SCREENSHOT_RATE="$rate_code" \
    KORDO_SCREENSHOT_LGOTA="$lgota_code" KORDO_SCREENSHOT_TIMEOUT=90 "$root/tools/screenshot.sh" --size "$screenshot_size" \
    "$out" "$build"
for f in "$base-goodinfo.png" "$base-codies.png" "$base-lgota.png" "$base-rate.png"; do
    [ -s "$f" ] || { echo "The program did not save $f." >&2; exit 1; }
    echo "Saved $f"
done
