#!/usr/bin/env bash
# Sets everything up on a fresh machine, then builds and runs every test headless:
# once in a normal build and once under the address and undefined-behaviour sanitizers,
# then the Debian package's test, the Windows installer from a stand-in kit, the fuzz targets,
# the Windows build under Wine, and the normal build and the package in a Debian 13 root
# (KAMT_DEBIAN_ROOT names another release, =none leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
# The Windows part at the end decides from this whether it still fits the run's hour.
export KAMT_CI_START=${KAMT_CI_START:-$(date +%s)}
bash scripts/install-deps.sh test package fuzz installer

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

bash scripts/build.sh build -DKAMT_WERROR=ON -DKAMT_TESTS=ON
(cd build && ctest --output-on-failure -j 2)

# The Debian package made from that same build (no third compile): lint, install with apt,
# start the installed programs, change /etc/kamt/dane.txt, remove and purge. Needs root.
bash scripts/test-package.sh build

# The Windows installer's install, reinstall and uninstall under Wine, made from a kit folder
# of stand-in files: in every run, also where the Windows part below cannot run (no Qt for
# Windows yet). About half a minute.
xvfb-run -a bash tests/windows/installer-standin.sh build/installer-standin

bash scripts/build.sh build-asan -DKAMT_WERROR=ON -DKAMT_SANITIZE=ON -DKAMT_TESTS=ON
(cd build-asan && ctest --output-on-failure -j 2)

# The parsers under the fuzzer with both sanitizers, about a minute per target; any crash,
# leak, timeout or mismatch fails the run.
bash scripts/fuzz.sh 60

# The kit for Windows, cross-built and tested under Wine, when it fits in the run's hour (with
# the caches of a machine that has run it before; a fresh machine leaves it out). Before the
# Debian 13 root, which takes its own time whatever was spent before it.
bash scripts/test-windows.sh

# The normal build's tests (smoke runs included) and the package test once more on Debian 13,
# in a clean root of its own made with debootstrap and kept in the cache (test-debian-root.sh).
debian_root=${KAMT_DEBIAN_ROOT:-trixie}
if [ "$debian_root" != none ]; then
    bash scripts/test-debian-root.sh "$debian_root"
fi
