#!/usr/bin/env bash
# Runs scripts/test and scripts/run as the README does, as whole programs, against stand-ins that
# behave like the real package tools (package_standins.sh); sudo is there or not at all, and the
# stand-in cmake stops each run where the build would start, so nothing is built.
#   readme_commands.sh CHECKOUT
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# The real tools the scripts and the stand-ins use, and nothing else: sudo stays out unless a case
# puts its stand-in there, whether or not this machine has one.
mkdir "$work/sys" "$work/bin" "$work/sudo"
for tool in bash env dirname awk tr mktemp grep head rm sort cat nproc; do
    real="$(command -v "$tool")" || fail "no $tool on this machine"
    ln -s "$real" "$work/sys/$tool"
done

. "$(dirname "${BASH_SOURCE[0]}")/package_standins.sh"
write_package_standins "$work/bin" "$work/sudo"

# What each script wants: every package, with the office kind it takes on a machine without one.
packages() { bash -c ". '$root/scripts/deps'; printf '%s\n' \"\${kordo_packages[@]}\" \"\${kordo_office_$1[@]}\""; }
sorted() { printf '%s\n' "$@" | sort | tr '\n' ' '; }

# run SCRIPT UID SUDO(yes|no) APT_FAIL(yes|no) INSTALLED_FILE REMOVED...: the script's status in
# $status, its output in $work/out, what the stand-ins recorded in $work/log.
run() {
    local script="$1" uid="$2" sudo="$3" apt_fail="$4" installed="$5"
    shift 5
    printf '%s\n' "$@" >"$work/removed"
    : >"$work/log"
    local path="$work/bin:$work/sys"
    [ "$sudo" = yes ] && path="$work/bin:$work/sudo:$work/sys"
    local fail_apt=""
    [ "$apt_fail" = yes ] && fail_apt=1
    status=0
    env -i HOME="$work" PATH="$path" KORDO_STUB_UID="$uid" KORDO_STUB_APT_FAIL="$fail_apt" \
        KORDO_STUB_INSTALLED="$installed" KORDO_STUB_REMOVED="$work/removed" KORDO_STUB_LOG="$work/log" \
        KORDO_BUILD_DIR="$work/build" "$root/scripts/$script" >"$work/out" 2>&1 </dev/null || status=$?
}

for script in test run; do
    kind=headless
    [ "$script" = run ] && kind=windowed
    mapfile -t wanted < <(packages $kind)
    printf '%s\n' "${wanted[@]}" >"$work/all"
    grep -vxF -e openbox -e poppler-utils "$work/all" >"$work/some" || true
    grep -vxF -e openbox "$work/all" >"$work/one" || true
    : >"$work/none"
    built="scripts/$script: configuring the build in $work/build failed (cmake exited with status 1)"

    # name|uid|sudo|apt fails|installed|removed|expected status|apt-get's record|last line
    cases=(
        "nothing missing|0|no|no|all||1||$built"
        "one package missing|0|no|no|one||1|update by root;install by root: openbox |$built"
        "two missing, one of them removed with its configuration left|0|no|no|some|poppler-utils|1|update by root;install by root: openbox poppler-utils |$built"
        "every package missing|0|no|no|none||1|update by root;install by root: $(sorted "${wanted[@]}")|$built"
        "apt-get fails|0|no|yes|one||1|update by root|scripts/$script: installing openbox failed: apt-get install exited with status 100"
        "not root, with sudo|1000|yes|no|one||1|update by sudo;install by sudo: openbox |$built"
        "not root, without sudo|1000|no|no|one||1||scripts/$script: installing openbox needs root: run this script as root or install sudo"
        "not root, nothing missing|1000|no|no|all||1||$built"
    )
    for c in "${cases[@]}"; do
        IFS='|' read -r name uid sudo apt_fail installed removed want_status want_log want_last <<<"$c"
        what="scripts/$script, $name"
        run "$script" "$uid" "$sudo" "$apt_fail" "$work/$installed" $removed
        [ "$status" = "$want_status" ] || fail "$what: status $status, expected $want_status; output: $(cat "$work/out")"
        got_log="$(grep -v '^cmake reached$' "$work/log" | tr '\n' ';' | sed 's/;$//')" || true
        [ "$got_log" = "$want_log" ] || fail "$what: apt-get was asked '$got_log', expected '$want_log'"
        last="$(tail -n 1 "$work/out")"
        [ "$last" = "$want_last" ] || fail "$what: last line '$last', expected '$want_last'; output: $(cat "$work/out")"
        # The build is reached exactly when nothing failed before it.
        reached=no
        grep -qx 'cmake reached' "$work/log" && reached=yes
        expect_reached=yes
        [[ "$want_last" == "$built" ]] || expect_reached=no
        [ "$reached" = "$expect_reached" ] || fail "$what: the build was reached: $reached, expected $expect_reached"
        # What is missing is named first; nothing is named when nothing is missing.
        if [ "$installed" != all ]; then
            grep -q "^Installing missing packages: " <<<"$(head -n 1 "$work/out")" ||
                fail "$what: the first line does not name the packages: $(head -n 1 "$work/out")"
        elif grep -q '^Installing' "$work/out"; then
            fail "$what: installs although nothing is missing: $(cat "$work/out")"
        fi
    done
done
echo "ok"
