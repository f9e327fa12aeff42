#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows (MinGW-w64) from Debian's own source package,
# with only what the kit uses: Core, Gui, Widgets, Test and the Windows platform plugin.
# The host tools (moc, rcc, uic) are Debian's qt6-base-dev-tools of the same version.
# The result is a cache outside the repository, reused when present:
#   ${KAMT_CACHE:-~/.cache/kamt}/qt-<version>-mingw
# Usage: build-qt-windows.sh            prints the cache folder when done
#        build-qt-windows.sh --check    prints it and exits 0 when it is there, else exits 1
# Needs: scripts/install-deps.sh windows
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/debian-source.sh
source "$here/scripts/debian-source.sh"
cache=${KAMT_CACHE:-$HOME/.cache/kamt}
jobs=${KAMT_JOBS:-2}

# The target Qt must be the host tools' version: moc's output is tied to it.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)   # e.g. 6.4.2+dfsg-10
upstream=${version%%+*}
upstream=${upstream%%-*}
prefix=$cache/qt-$upstream-mingw
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$prefix/plugins/platforms/qwindows.dll" ]; then
    echo "$prefix"
    exit 0
fi
[ "${1:-}" = --check ] && exit 1

work=$cache/work
mkdir -p "$work"
orig=$(debian_orig_tarball qt6-base "$version" "$cache/src")

source_tree=$work/qtbase-everywhere-src-$upstream
if [ ! -f "$source_tree/CMakeLists.txt" ]; then
    rm -rf "$source_tree"
    tar -xf "$orig" -C "$work"
fi

# Debian's tarball leaves out Wacom's wintab.h (not free software), which the Windows platform
# plugin's tablet support includes. The plugin alone is built without that support (a pen then
# acts as a mouse, which is all the kit needs); the rest of Qt is untouched.
plugin=$source_tree/src/plugins/platforms/windows
if [ ! -f "$source_tree/src/3rdparty/wintab/wintab.h" ]; then
    sed -i 's|QT_CONFIG(tabletevent)|0 /* no wintab.h */|' \
        "$plugin"/qwindowscontext.cpp "$plugin"/qwindowspointerhandler.cpp \
        "$plugin"/qwindowspointerhandler.h
    sed -i 's|CONDITION QT_FEATURE_tabletevent|CONDITION FALSE|' "$plugin"/CMakeLists.txt
fi

# Qt 6.4 builds its DirectWrite font database into Gui only together with Direct2D, which is
# off here, while the plugin offers it whenever DirectWrite 3 is there: the plugin then keeps to
# its GDI font database, as it does by default.
sed -i 's|^#if QT_CONFIG(directwrite3)$|#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)|' \
    "$plugin"/qwindowsintegration.cpp

# An interrupted build goes on where it stopped.
build=$work/qtbase-build
# The Debian tarball keeps the 3rdparty copies Qt needs on Windows (zlib, pcre2, libpng,
# harfbuzz, double-conversion); the MinGW sysroot has none of them, so the bundled ones
# are used. Everything the kit does not link is off, which also shortens the build. FreeType
# stays: Qt's offscreen platform, on which the tests run, draws its text with it.
cmake -S "$source_tree" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake" \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_freetype=ON -DFEATURE_fontconfig=OFF \
    -DFEATURE_sql_sqlite=OFF
cmake --build "$build" --parallel "$jobs"
cmake --install "$build"
# A finished install is the cache; the build tree is only needed to make it.
rm -rf "$build"
echo "$prefix"
