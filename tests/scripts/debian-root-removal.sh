#!/usr/bin/env bash
# scripts/test-debian-root.sh remakes a stale Debian root by removing it; a run killed before its
# exit trap may have left the machine's /tmp bind-mounted inside it. Here a fake stale root gets a
# temporary folder bind-mounted into it on purpose, and the script's removal must refuse it and
# leave the folder's files alone. Everything runs in a mount namespace of its own, so that even a
# failing run leaves no mount on the machine.
# Usage: debian-root-removal.sh <test-debian-root.sh>   (exits 77, skipped, where no mount
# namespace can be made)
set -euo pipefail
script=$(realpath "$1")

if [ -z "${KAMT_REMOVAL_NAMESPACE:-}" ]; then
    export KAMT_REMOVAL_NAMESPACE=1
    for way in "--mount" "--user --map-root-user --mount"; do
        # shellcheck disable=SC2086 # the options are words
        if unshare $way --propagation private true 2>/dev/null; then
            exec unshare $way --propagation private bash "$(realpath "$0")" "$@"
        fi
    done
    echo "SKIPPED: no mount namespace can be made here (needs root or user namespaces)"
    exit 77
fi

# shellcheck source=scripts/test-debian-root.sh
source "$script"
work=$(mktemp -d)
# A case stopped half way may leave its mount: undone before the work folder goes.
finish() {
    mounts_under "$work" | tac | while read -r point; do umount "$point" || true; done
    rm -rf --one-file-system "$work"
}
trap finish EXIT
failures=0

# <case> <root's folder name> <where the kept folder is mounted, from the work folder, or ->
# <refused|removed>
check() {
    local name=$1 root=$work/$2 mounted=$3 expected=$4 kept=$work/kept got
    mkdir -p "$root/tmp" "$root/build/kamt-source" "$kept"
    touch "$root/tmp/root's own file" "$kept/precious"
    if [ "$mounted" != - ]; then
        mkdir -p "$work/$mounted"
        mount --bind "$kept" "$work/$mounted"
    fi
    if remove_tree "$root" 2>/dev/null; then got=removed; else got=refused; fi
    [ "$mounted" = - ] || umount "$work/$mounted"
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $name: the root was $got, expected $expected"
        failures=$((failures + 1))
    elif [ ! -e "$kept/precious" ]; then
        echo "FAIL: $name: the bind-mounted folder's file was removed"
        failures=$((failures + 1))
    elif [ "$expected" = refused ] && [ ! -e "$root/tmp/root's own file" ]; then
        echo "FAIL: $name: refused, but the root was removed in part"
        failures=$((failures + 1))
    elif [ "$expected" = removed ] && [ -e "$root" ]; then
        echo "FAIL: $name: the root is still there"
        failures=$((failures + 1))
    else
        echo "PASS: $name"
    fi
    rm -rf --one-file-system "$root" "$kept"
}

check "a folder bind-mounted on the root's /tmp" debian-root debian-root/tmp refused
check "a bind mount deep inside" debian-root debian-root/build/kamt-source refused
check "a bind mount on the root itself" debian-root debian-root refused
check "a root whose path has a space" "debian root" "debian root/tmp" refused
check "nothing mounted" debian-root - removed
check "a mount beside the root, its name longer" debian-root debian-root-other removed
[ "$failures" -eq 0 ]
