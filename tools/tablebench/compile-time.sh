#!/usr/bin/env bash
# Prints how long the compiler takes over one generated table of 10,345 rows with the build's flags.
#   tools/tablebench/compile-time.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target synthetic_table_source >/dev/null
obj_dir="$build/tools/tablebench/CMakeFiles/synthetic_table.dir"
rm -rf "$obj_dir"/*.o "$obj_dir"/*/*.o 2>/dev/null || true
export CCACHE_DISABLE=1
start=$(date +%s.%N)
cmake --build "$build" --target synthetic_table >/dev/null
end=$(date +%s.%N)
flags=$(sed -n 's/^CMAKE_BUILD_TYPE:[^=]*=//p' "$build/CMakeCache.txt")
awk -v s="$start" -v e="$end" -v f="${flags:-default flags}" 'BEGIN { printf "one table of 10345 rows (%s): %.1f s\n", f, e - s }'
