#!/usr/bin/env bash
# Cross-builds the kit for 64-bit Windows with MinGW-w64, the Qt of build-qt-windows.sh and the
# libzip of build-libzip-windows.sh (each built into its cache first when absent):
#   <build-dir>/kit/                          the kit folder: programs, DLLs, plugins, data
#   <build-dir>/KAMT-<version>-setup.exe      the installer (NSIS, per user, no administrator)
#   <build-dir>/kit-files.txt                 the kit folder's list: what the installer installs
#                                             and all its uninstaller removes
#   <build-dir>/KAMT-<version>-windows.zip    the kit folder as a portable zip
# The unit tests are built too; ctest runs them under Wine (scripts/test-windows.sh).
# Usage: build-windows.sh [build-dir] [extra cmake options...]     (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
shift || true

qt=$(bash scripts/build-qt-windows.sh | tail -1)
libzip=$(bash scripts/build-libzip-windows.sh | tail -1)
host_cmake=/usr/lib/$(gcc -dumpmachine)/cmake

# ctest starts each test through Wine, in a prefix of the build's own, finding Qt's DLLs
# (the test module included) and the MinGW runtime beside the kit's programs.
cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$qt;$libzip" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tests/windows/wine-test.sh;$PWD/$dir/wineprefix;$qt/bin:$PWD/$dir/kit" \
    "$@" >/dev/null
cmake --build "$dir" --parallel "${KAMT_JOBS:-2}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
kit=$PWD/$dir/kit

# The zip holds one folder, KAMT, as users expect of a portable program.
rm -f "$dir/KAMT-$version-windows.zip" "$dir/KAMT"
ln -s kit "$dir/KAMT"
(cd "$dir" && zip -qr9 "KAMT-$version-windows.zip" KAMT/)
rm "$dir/KAMT"

setup=$(bash packaging/windows/make-installer.sh "$kit" "$version" "$dir" | tail -1)

ls -l "$setup" "$dir/kit-files.txt" "$dir/KAMT-$version-windows.zip"
