# Stand-ins for the package tools, shared by the install scripts' tests. They behave like the real
# tools: dpkg-query lists only what dpkg knows (KORDO_STUB_INSTALLED, KORDO_STUB_REMOVED: files of
# names), says "no packages found matching NAME" on stderr and exits 1 for a name never installed,
# and lists a removed package as "deinstall ok config-files"; apt-get records in KORDO_STUB_LOG what
# it is asked and by whom, refuses a user who is not root and fails when KORDO_STUB_APT_FAIL is set;
# id -u answers KORDO_STUB_UID; sudo runs its command as root; cmake records that the build was
# reached and stops it.
#   write_package_standins BIN SUDO_DIR    (sudo goes to a folder of its own, to be put on PATH or not)
write_package_standins() {
    local bin="$1" sudo_dir="$2"
    cat >"$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# dpkg-query -W -f='${Package} ${Status}\n' NAME...: the names it knows in its own (sorted) order.
names=()
for a in "$@"; do case "$a" in -*) ;; *) names+=("$a") ;; esac; done
printf '%s\n' "${names[@]}" | sort -u | awk -v installed="$KORDO_STUB_INSTALLED" -v removed="$KORDO_STUB_REMOVED" '
    BEGIN {
        while ((getline n < installed) > 0) state[n] = "install ok installed"
        while ((getline n < removed) > 0) if (n != "") state[n] = "deinstall ok config-files"
    }
    $0 == "" { next }
    $0 in state { print $0 " " state[$0]; next }
    { print "dpkg-query: no packages found matching " $0 > "/dev/stderr"; status = 1 }
    END { exit status }'
STUB
    cat >"$bin/apt-get" <<'STUB'
#!/usr/bin/env bash
if [ "$(id -u)" -ne 0 ]; then
    echo "E: Could not open lock file /var/lib/apt/lists/lock - open (13: Permission denied)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
by=root
[ -n "${SUDO_UID:-}" ] && by=sudo
if [ "$1" = update ]; then echo "update by $by" >>"$KORDO_STUB_LOG"; exit 0; fi
packages=()
for a in "$@"; do case "$a" in -*|install) ;; *) packages+=("$a") ;; esac; done
if [ -n "${KORDO_STUB_APT_FAIL:-}" ]; then
    echo "E: Unable to locate package ${packages[0]}" >&2
    exit 100
fi
echo "install by $by: $(printf '%s\n' "${packages[@]}" | sort | tr '\n' ' ')" >>"$KORDO_STUB_LOG"
STUB
    cat >"$bin/id" <<'STUB'
#!/usr/bin/env bash
[ "${1:-}" = -u ] || { echo "id: stand-in knows only -u" >&2; exit 1; }
echo "$KORDO_STUB_UID"
STUB
    cat >"$bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake reached" >>"$KORDO_STUB_LOG"
echo "CMake Error: the test's stand-in stops before anything is built" >&2
exit 1
STUB
    cat >"$sudo_dir/sudo" <<'STUB'
#!/usr/bin/env bash
export SUDO_UID="$KORDO_STUB_UID" SUDO_USER=declarant KORDO_STUB_UID=0
exec "$@"
STUB
    chmod +x "$bin/"* "$sudo_dir/sudo"
}
