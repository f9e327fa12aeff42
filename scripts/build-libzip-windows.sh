#!/usr/bin/env bash
# Builds libzip for 64-bit Windows (MinGW-w64) from Debian's own source package, of the version
# of the machine's libzip-dev (the libzip the Linux build reads workbooks with), against MinGW's
# zlib (Debian's libz-mingw-w64-dev). The workbook reader opens .xlsx and .ods files, whose
# parts are deflated or stored, and writes them back deflated: zlib is all it needs, so bzip2,
# xz, zstd and the crypto libraries (encrypted zip entries) are left out.
# A static library, zlib linked in statically too: the programs that read workbooks carry them,
# the kit folder gets no more DLLs. The result is a cache outside the repository, beside the Qt
# of build-qt-windows.sh, reused when present:
#   ${KAMT_CACHE:-~/.cache/kamt}/libzip-<version>-mingw
# Usage: build-libzip-windows.sh            prints the cache folder when done
#        build-libzip-windows.sh --check    prints it and exits 0 when it is there, else exits 1
# Needs: scripts/install-deps.sh windows
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/debian-source.sh
source "$here/scripts/debian-source.sh"
cache=${KAMT_CACHE:-$HOME/.cache/kamt}
jobs=${KAMT_JOBS:-2}
sysroot=/usr/x86_64-w64-mingw32

version=$(dpkg-query -W -f='${source:Version}' libzip-dev) # e.g. 1.7.3-1
upstream=${version#*:}
upstream=${upstream%-*}
prefix=$cache/libzip-$upstream-mingw
if [ -f "$prefix/lib/pkgconfig/libzip.pc" ] && [ -f "$prefix/lib/libzip.a" ]; then
    echo "$prefix"
    exit 0
fi
[ "${1:-}" = --check ] && exit 1

orig=$(debian_orig_tarball libzip "$version" "$cache/src")
mkdir -p "$cache/work"
work=$(mktemp -d "$cache/work/libzip.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xf "$orig" -C "$work"

# Debian's one patch keeps the Linux library's soname and adds a function for its ABI; a static
# library for Windows has neither, so it is not applied. The options name every optional part of
# the libzip versions Debian ships (zstd came with 1.8): those a version lacks are left unused.
cmake --no-warn-unused-cli -S "$work/libzip-$upstream" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_INCLUDE_DIR="$sysroot/include" -DZLIB_LIBRARY="$sysroot/lib/libz.a" \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2 && exit 1; }
# libzip's own warnings (the crypto left out, its Windows sources) are shown only on a failure.
cmake --build "$work/build" --parallel "$jobs" >>"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2 && exit 1; }
DESTDIR=$work/stage cmake --install "$work/build" >/dev/null

# libzip's own libzip.pc is written for a shared library and names its private libraries
# (zlib, advapi32 for random temporary names) only for a static link, which CMake's pkg-config
# module does not ask for. This library is static only: its users link what it needs, zlib as
# the static library (-lz would take zlib1.dll's import library).
pc=$work/stage$prefix/lib/pkgconfig/libzip.pc
grep -q '^Libs: .*-lzip' "$pc" || { echo "build-libzip-windows.sh: unexpected $pc" >&2 && exit 1; }
sed -i -e 's|^Libs: .*|Libs: -L${libdir} -lzip -l:libz.a -ladvapi32|' -e '/^Libs.private:/d' "$pc"

# The finished install becomes the cache in one step: an interrupted build leaves none.
mkdir -p "$(dirname "$prefix")"
rm -rf "$prefix"
mv "$work/stage$prefix" "$prefix"
echo "$prefix"
