#!/usr/bin/env bash
# The installer's own logic without the cross-built kit (which needs the Qt for Windows): the
# installer made by packaging/windows/make-installer.sh from a stand-in kit folder with the
# kit's names and layout (programs, DLLs, platforms\ and styles\, an empty Film\) but other
# bytes, with the kit's real dane.txt, Omowienie.html and licences; then installer.sh on it under
# Wine.
# Usage: installer-standin.sh <work-dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(realpath -m "$1")
rm -rf "$work"
mkdir -p "$work"

kit=$work/kit
mkdir -p "$kit/platforms" "$kit/styles" "$kit/Film"
for file in Start.exe KAMT_Odruch.exe KAMT_Pomiar.exe NormyKAMT.exe kamt-punkty.exe ArkuszKAMT.exe \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    echo "stand-in for $file" >"$kit/$file"
done
cp "$root/reaction/dane.txt" "$root/kit/Omowienie.html" "$kit/"
# The licences as the kit has them: the installer shows LICENSE.txt on its first page.
cp "$root/LICENSE" "$kit/LICENSE.txt"
cp "$root/packaging/windows/Qt-LICENSE-LGPL-3.txt" "$root/packaging/windows/libzip-LICENSE.txt" \
    "$root/packaging/windows/zlib-LICENSE.txt" "$kit/"
for file in Qt-README.txt libzip-README.txt; do
    echo "stand-in for $file" >"$kit/$file"
done

setup=$(bash "$root/packaging/windows/make-installer.sh" "$kit" 0.0.0 "$work/out" | tail -1)
bash "$here/installer.sh" "$setup" "$work/out/kit-files.txt" "$work/run"
