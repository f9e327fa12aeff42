#!/usr/bin/env bash
# The normal build's tests (the smoke runs included) and the Debian package's test, on another
# Debian release than this machine's: in a clean root of that release made with debootstrap.
# The root is a cache outside the repository, made on first use and reused after:
#   ${KAMT_CACHE:-~/.cache/kamt}/debian-<suite>-root
# (remade when older than 30 days, so that it does not drift far from the release). Each run
# copies the sources into it afresh, installs what is missing with the project's own
# scripts/install-deps.sh, builds with warnings as errors, runs ctest, then builds, lints,
# installs and removes the package there (scripts/test-package.sh).
# Usage: test-debian-root.sh [suite] [--whole]   (default trixie, Debian 13; e.g. forky, testing)
# --whole runs the README's whole test command there instead (scripts/test.sh: both builds, the
# package, the installer stand-in, the fuzz targets; the Windows part only with a Qt for Windows
# in the root's own cache, so as on a fresh machine it says it did not run).
# The packages come from this machine's own Debian mirror (its apt sources); KAMT_DEBIAN_MIRROR
# names another. Needs root (debootstrap, chroot, mounts); elsewhere it skips.
# Every mount it makes lives in a mount namespace of the run's own (unshare), so that a run
# killed before its exit trap (a CI time limit) leaves none behind on the machine; and a root
# that still has anything mounted under it is never removed (a /tmp bind-mounted there is the
# machine's /tmp: rm --one-file-system does not stop at a bind mount of the same file system).
set -euo pipefail

# The mount points at or under a folder, as this process sees them.
mounts_under() {
    local point
    while read -r _ _ _ _ point _; do
        point=$(printf '%b' "$point") # mountinfo writes a space as \040
        case $point in "$1" | "$1"/*) echo "$point" ;; esac
    done </proc/self/mountinfo
}

# Removes a folder of the root unless something is mounted at or under it.
remove_tree() {
    local left
    left=$(mounts_under "$1")
    if [ -n "$left" ]; then
        echo "test-debian-root: not removing $1: still mounted under it (unmount first):" \
            "${left//$'\n'/ }" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}

# Sourced (by its test) for the functions above only.
if [ "${BASH_SOURCE[0]}" != "$0" ]; then
    return 0
fi

if [ "$(id -u)" -eq 0 ] && [ -z "${KAMT_DEBIAN_ROOT_NAMESPACE:-}" ]; then
    KAMT_DEBIAN_ROOT_NAMESPACE=$$ exec unshare --mount --propagation private \
        bash "$(realpath "$0")" "$@"
fi
cd "$(dirname "$0")/.."
suite=${1:-trixie}
whole=${2:-}
[ -z "$whole" ] || [ "$whole" = --whole ] || { echo "usage: test-debian-root.sh [suite] [--whole]" >&2 && exit 2; }
start=$SECONDS

say() { echo "test-debian-root ($suite): [$((SECONDS - start)) s] $*"; }
fail() {
    echo "test-debian-root ($suite): FAILED: $*" >&2
    exit 1
}

if [ "$(id -u)" -ne 0 ]; then
    say "SKIPPED: making a Debian root and building inside it (chroot, mounts) needs root"
    exit 0
fi
bash scripts/install-deps.sh test

cache=${KAMT_CACHE:-$HOME/.cache/kamt}
root=$(realpath -m "$cache/debian-$suite-root")
made=$root/.kamt-root-made
log_dir=$PWD/build-debian-$suite
mkdir -p "$cache" "$log_dir"

# The first Debian archive among this machine's apt sources (not its security archive).
mirror() {
    if [ -n "${KAMT_DEBIAN_MIRROR:-}" ]; then
        echo "$KAMT_DEBIAN_MIRROR"
    elif [ -f /etc/apt/sources.list.d/debian.sources ]; then
        awk -v RS= '!/-security/ { if (match($0, /URIs:[ \t]*[^ \t\n]+/)) {
            s = substr($0, RSTART, RLENGTH); sub(/URIs:[ \t]*/, "", s); print s; exit } }' \
            /etc/apt/sources.list.d/debian.sources
    else
        awk '$1 == "deb" && !/security/ {
            for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; exit } }' \
            /etc/apt/sources.list
    fi
}

# Mounts made below, undone in reverse order on every way out (and gone with the run's mount
# namespace when it is killed).
mounts=()
cleanup() {
    local i pid
    # What a test left running inside the root (a bus, a server) would keep the mounts busy.
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "${pid#/proc/}" 2>/dev/null
    done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" ||
            echo "test-debian-root: could not unmount ${mounts[i]}" >&2
    done
    mounts=()
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# A root half made (an interrupted debootstrap) or grown old is made again.
if [ -f "$made" ] && [ -z "$(find "$made" -mtime +30)" ]; then
    say "reusing $root (made $(date -r "$made" '+%Y-%m-%d %H:%M'))"
else
    if [ -e "$root" ]; then
        remove_tree "$root" || fail "the old root still has mounts under it; it is left as it is"
    fi
    url=$(mirror)
    [ -n "$url" ] || fail "no Debian archive in this machine's apt sources (set KAMT_DEBIAN_MIRROR)"
    # A release newer than this machine's debootstrap is made as unstable is.
    script=/usr/share/debootstrap/scripts/$suite
    [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
    say "making $root with debootstrap from $url"
    debootstrap --variant=minbase "$suite" "$root" "$url" "$script" >"$log_dir/debootstrap.log" 2>&1 ||
        fail "debootstrap: $(tail -5 "$log_dir/debootstrap.log")"
    # Installing packages starts no service inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    touch "$made"
    say "made $root"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# This machine's mirror may be a snapshot taken before the Valid-Until date of a suite that
# changes daily (testing): apt would refuse it as expired. Its files are still checked against
# the archive's signature.
printf 'Acquire::Check-Valid-Until "false";\n' >"$root/etc/apt/apt.conf.d/99kamt-mirror-snapshot"

# What the programs and their tests need of a running system. The machine's /tmp is shared,
# so that X servers inside and outside the root see each other's display numbers (their
# sockets share one network namespace) and never take the same one.
bind() {
    mkdir -p "$root$2"
    mount "${@:3}" "$1" "$root$2"
    mounts+=("$root$2")
}
bind proc /proc -t proc
bind sysfs /sys -t sysfs
bind /dev /dev --bind
bind /dev/pts /dev/pts --bind
bind /dev/shm /dev/shm --bind
bind /tmp /tmp --bind

# The sources as they are here, without build trees, copied afresh. Their folder's name is one
# that no installed file contains (the package test looks for the source folder's name in them).
src=/build/kamt-source
remove_tree "${root:?}$src" || fail "the old sources in the root still have mounts under them"
mkdir -p "$root$src"
tar -c --exclude='./build*' --exclude=./.git --exclude='./*.deb' --exclude=__pycache__ . |
    tar -x -C "$root$src"

# Runs a command in the root, in the sources' folder, with a clean environment.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        QT_QPA_PLATFORM=offscreen \
        bash -c "cd $src && $1"
}

if [ -n "$whole" ]; then
    step=$SECONDS
    in_root 'KAMT_DEBIAN_ROOT=none bash scripts/test.sh' >"$log_dir/test.log" 2>&1 ||
        fail "scripts/test.sh: $(tail -20 "$log_dir/test.log")"
    say "scripts/test.sh passed ($((SECONDS - step)) s; log in $log_dir/test.log)"
    exit 0
fi

step=$SECONDS
in_root 'bash scripts/install-deps.sh test package' >"$log_dir/install-deps.log" 2>&1 ||
    fail "install-deps.sh: $(tail -5 "$log_dir/install-deps.log")"
versions=$(in_root 'echo "Qt $(dpkg-query -W -f="\${Version}" qt6-base-dev), GCC $(gcc -dumpfullversion),\
 CMake $(cmake --version | sed -n "s/^cmake version //p")"')
say "packages installed with scripts/install-deps.sh ($((SECONDS - step)) s): $versions"

step=$SECONDS
in_root 'bash scripts/build.sh build -DKAMT_WERROR=ON -DKAMT_TESTS=ON' >"$log_dir/build.log" 2>&1 ||
    fail "build: $(grep -m5 -E 'error:|Error [0-9]' "$log_dir/build.log" || tail -5 "$log_dir/build.log")"
say "normal build (warnings are errors) built ($((SECONDS - step)) s)"

# The package is tested also when a test failed, so that one run reports both.
failed=()
step=$SECONDS
if in_root 'cd build && ctest --output-on-failure -j 2' >"$log_dir/ctest.log" 2>&1; then
    say "ctest: $(grep -E 'tests passed' "$log_dir/ctest.log") ($((SECONDS - step)) s)"
else
    cat "$log_dir/ctest.log"
    failed+=("ctest (the smoke runs leave their screenshots in $root$src/build/smoke)")
fi

step=$SECONDS
if in_root 'bash scripts/test-package.sh build' >"$log_dir/test-package.log" 2>&1; then
    say "package: $(grep -E '^test-package.*built ' "$log_dir/test-package.log" | sed 's/.*built //')," \
        "linted, installed, run, removed ($((SECONDS - step)) s)"
else
    cat "$log_dir/test-package.log"
    failed+=("test-package.sh")
fi
[ ${#failed[@]} -eq 0 ] || fail "${failed[*]}"
say "passed in $((SECONDS - start)) s (logs in $log_dir)"
