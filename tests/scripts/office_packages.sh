#!/usr/bin/env bash
# Sources the install script with stand-ins for dpkg-query, apt-get and sudo that know a given
# set of installed packages and record what would be installed. The program's run installs the
# office packages with windows; the tests take whichever kind is there and never swap kinds.
set -euo pipefail
deps="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

mkdir "$work/bin" "$work/sudo"
. "$(dirname "${BASH_SOURCE[0]}")/package_standins.sh"
write_package_standins "$work/bin" "$work/sudo"
: >"$work/removed"
export PATH="$work/bin:$PATH" KORDO_STUB_INSTALLED="$work/installed" KORDO_STUB_REMOVED="$work/removed" \
    KORDO_STUB_LOG="$work/log" KORDO_STUB_UID=0

# Every package but the office ones, as on a machine that has the rest.
base="$(bash -c ". '$deps'; printf '%s\n' \"\${kordo_packages[@]}\"")"

# check MODE "INSTALLED OFFICE PACKAGES" "EXPECTED INSTALLS"
check() {
    local mode="$1" office="$2" expected="$3"
    { echo "$base"; for p in $office; do echo "$p"; done; } >"$work/installed"
    : >"$work/log"
    (. "$deps"; kordo_install_missing $mode >/dev/null) || fail "install failed: mode '$mode', office '$office'"
    local got
    got="$(sed -n 's/^install by root: //p' "$work/log" | sed 's/ $//')"
    [ "$got" = "$expected" ] || fail "mode '$mode' with '$office': installs '$got', expected '$expected'"
}

windowed="libreoffice-core libreoffice-writer libreoffice-calc libreoffice-l10n-ru"
headless="libreoffice-core-nogui libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-l10n-ru"

# Tests: either kind is enough, none swaps kinds; a machine without any gets the one without windows.
check "" "$headless" ""
check "" "$windowed" ""
check "" "libreoffice-core libreoffice-writer libreoffice-l10n-ru" "libreoffice-calc"
check "" "" "libreoffice-calc-nogui libreoffice-l10n-ru libreoffice-writer-nogui"
# The Russian menus come with either kind.
check "" "libreoffice-core-nogui libreoffice-writer-nogui libreoffice-calc-nogui" "libreoffice-l10n-ru"
check "" "libreoffice-core libreoffice-writer libreoffice-calc" "libreoffice-l10n-ru"
# The program: the kind with windows, in place of the other.
check windowed "$windowed" ""
check windowed "$headless" "libreoffice-calc libreoffice-writer"
check windowed "" "libreoffice-calc libreoffice-l10n-ru libreoffice-writer"
echo "ok"
