#!/usr/bin/env bash
# The Windows part of the tests (the end of scripts/test.sh): the kit cross-built with the Qt
# of scripts/build-qt-windows.sh, its installer and zip, the unit tests under Wine, the smoke
# runs of the three programs under Wine (tests/windows/smoke.sh) and installs and uninstalls
# under Wine around a changed dane.txt and an examiner's own files (tests/windows/installer.sh,
# checked against the kit folder's list).
#
# The CI run must end within an hour. Without the Qt cache this part builds it first, but only
# when the time already spent (since KAMT_CI_START, set by scripts/test.sh) and the figures
# below still fit in the hour; otherwise it says so and ends successfully without running.
# libzip for Windows is small: build-windows.sh builds it whenever it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# On the 2-core build machine: the Qt build took 62 min beside other builds (52 min of
# processor time), rounded up here for a busier machine. With it alone beyond the hour, a CI run
# on a machine without the cache always skips this part.
qt_build_seconds=4200          # build-qt-windows.sh from Debian's source, cache absent
windows_part_seconds=600       # this script with the cache present: measured 396 s from an empty build folder
libzip_build_seconds=60        # build-libzip-windows.sh, cache absent: measured 15 s
limit_seconds=3600

start=${KAMT_CI_START:-$(date +%s)}
elapsed=$(($(date +%s) - start))
need=$windows_part_seconds
if qt=$(bash scripts/build-qt-windows.sh --check); then
    echo "Windows part: Qt for Windows found in $qt"
else
    need=$((need + qt_build_seconds))
    echo "Windows part: no Qt for Windows yet; building it takes about $((qt_build_seconds / 60)) min"
fi
if ! bash scripts/build-libzip-windows.sh --check >/dev/null; then
    need=$((need + libzip_build_seconds))
    echo "Windows part: no libzip for Windows yet; build-windows.sh builds it first"
fi
if [ $((elapsed + need)) -gt $limit_seconds ]; then
    echo "Windows part NOT RUN: $((elapsed / 60)) min spent so far + about $((need / 60)) min" \
        "for it would pass the $((limit_seconds / 60)) min limit of a CI run." \
        "Run scripts/test-windows.sh on its own (or scripts/build-qt-windows.sh once) to fill the cache."
    exit 0
fi

bash scripts/install-deps.sh windows
bash scripts/build-windows.sh build-windows -DKAMT_WERROR=ON -DKAMT_TESTS=ON
# Wine needs an X server for what it shows; the unit tests themselves draw offscreen.
(cd build-windows && xvfb-run -a ctest --output-on-failure -j 2)
bash tests/windows/smoke.sh build-windows
xvfb-run -a bash tests/windows/installer.sh build-windows/KAMT-*-setup.exe \
    build-windows/kit-files.txt build-windows/installer
echo "Windows part: passed in $(($(date +%s) - start - elapsed)) s"
