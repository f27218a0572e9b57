#!/usr/bin/env bash
# The formatting check of scripts/test in a small repository of its own: it names the C++ files a
# branch (or, on main, the uncommitted work) leaves unformatted, and only those.
set -euo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

repo="$work/repo"
mkdir -p "$repo/scripts" "$repo/lib"
cp "$src/scripts/check-format" "$repo/scripts/"
cp "$src/.clang-format" "$repo/"
cd "$repo"
git init -q -b main
git config user.name test
git config user.email test@example.invalid
git config commit.gpgsign false
formatted='int f();'
drifting='int  g( ) ;'
echo "$formatted" >lib/Good.cpp
echo "$drifting" >lib/OldDrift.cpp
echo "$drifting" >lib/notes.txt
echo "/build/" >.gitignore
git add -A && git commit -qm base

# run EXPECTED_STATUS "EXPECTED FILES" [ARGS...]: the files are the indented lines of the report.
run() {
    local expected_status="$1" expected="$2"
    shift 2
    local out status=0
    out="$(scripts/check-format "$@" 2>&1)" || status=$?
    local got
    got="$(printf '%s\n' "$out" | sed -n 's/^  //p' | tr '\n' ' ' | sed 's/ $//')"
    [ "$status" = "$expected_status" ] || fail "status $status, expected $expected_status; output: $out"
    [ "$got" = "$expected" ] || fail "names '$got', expected '$expected'; output: $out"
    if [ "$expected_status" = 0 ] && [ -n "$out" ]; then fail "a passing check printed: $out"; fi
}

# A clean main passes quietly, although an untouched file drifts; so does ignored build output.
mkdir build && echo "$drifting" >build/generated.cpp
run 0 ""

# On main: the uncommitted changes, tracked or new, .cpp and .h only.
echo "$drifting" >>lib/Good.cpp
echo "$drifting" >lib/New.h
echo "$drifting" >>lib/notes.txt
run 1 "lib/Good.cpp lib/New.h"
git checkout -q -- lib/Good.cpp lib/notes.txt && rm lib/New.h
run 0 ""

# On a branch: what it committed since it left main, plus its uncommitted work; a drifting file
# that main gained after the branch point is not the branch's.
git checkout -q -b feature
echo "$drifting" >lib/Branch.cpp
echo "$formatted" >lib/BranchFine.h
git add -A && git commit -qm branch
git checkout -q main
echo "$drifting" >lib/MainLater.cpp
git add -A && git commit -qm later
git checkout -q feature
run 1 "lib/Branch.cpp"
echo "$drifting" >lib/Uncommitted.h
run 1 "lib/Branch.cpp lib/Uncommitted.h"
rm lib/Uncommitted.h

# A renamed file counts under its new name; a deleted one is not looked at.
git mv lib/Branch.cpp lib/Moved.cpp && git rm -q lib/OldDrift.cpp
run 1 "lib/Moved.cpp"
echo "$formatted" >lib/Moved.cpp
run 0 ""
git add -A && git commit -qm moved

# A given commit replaces the branch point.
git checkout -q main
run 0 ""
run 1 "lib/MainLater.cpp" HEAD~1
