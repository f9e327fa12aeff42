#!/usr/bin/env bash
# Builds the Debian package of the kit (CPack, DEB generator) into build-package/ and prints
# its path on the last line. Install it on a lab machine with:
#   sudo apt install ./build-package/kamt_<version>_<arch>.deb
#
# Usage: package.sh [build-dir]
#   without one: builds the programs alone (no tests) in build-package/tree, then packages them;
#   with one (e.g. build, which test.sh has built): brings that tree up to date and packages it,
#   so that the test suite does not compile the kit a third time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package

if [ $# -eq 0 ]; then
    tree=build-package/tree
    bash scripts/build.sh "$tree" -DKAMT_TESTS=OFF >&2
else
    tree=$1
    [ -f "$tree/CMakeCache.txt" ] || {
        echo "package.sh: $tree is not a configured build tree (no CMakeCache.txt)" >&2
        exit 2
    }
    # Configuring again keeps the tree's options and writes the current package settings.
    cmake -S . -B "$tree" >&2
    cmake --build "$tree" -j "$(nproc)" >&2
fi

# Only this build's package is left in build-package/, so the path printed is unambiguous.
rm -f build-package/*.deb
cpack --config "$tree/CPackConfig.cmake" -B "$PWD/build-package" >&2
debs=(build-package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || {
    echo "package.sh: cpack made no single package in build-package/" >&2
    exit 1
}
realpath "${debs[0]}"
