#!/usr/bin/env bash
# The installer under Wine, silently (/S), in a Wine prefix of its own:
#   install        the kit in the user's programs folder, the Start-menu entry, the entry of
#                  "Apps & features" (per user, no administrator)
#   uninstall      everything goes when nothing was changed
#   changed data   a dane.txt the examiner changed and a film put into Film\ survive a reinstall
#                  and the uninstall; the programs and the entries go
# Usage: installer.sh <setup.exe> <work-dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
"$here/wine-run.sh" "$prefix" "$work" cmd /c exit 0

user_dir=$prefix/drive_c/users/$(id -un)
dir=$user_dir/AppData/Local/Programs/KAMT
menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/KAMT/KAMT.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KAMT'

fail() {
    echo "installer.sh: $*" >&2
    exit 1
}

install() {
    wine "$setup" /S
    wineserver --wait
}

# _?= runs the uninstaller in place and waits for it, instead of from a copy in the temp folder.
uninstall() {
    wine "$dir/Uninstall.exe" /S "_?=$(winepath -w "$dir")"
    wineserver --wait
    rm -f "$dir/Uninstall.exe" # with _?= it leaves itself for the caller to delete
    rmdir "$dir" 2>/dev/null || true
}

registered() {
    wine reg query "$key" >/dev/null 2>&1
}

install
for f in Start.exe KAMT_Odruch.exe NormyKAMT.exe kamt-punkty.exe dane.txt Omowienie.html \
    platforms/qwindows.dll Uninstall.exe; do
    [ -f "$dir/$f" ] || fail "after install: no $f in $dir"
done
[ -d "$dir/Film" ] || fail "after install: no Film folder"
[ -f "$menu" ] || fail "after install: no Start-menu entry"
registered || fail "after install: not in the uninstall list"
echo "install: kit in the user's programs folder, Start-menu entry, uninstall entry"

uninstall
[ ! -e "$dir" ] || fail "after uninstall of an unchanged kit: $dir is left: $(ls -A "$dir")"
[ ! -e "$menu" ] || fail "after uninstall: the Start-menu entry is left"
! registered || fail "after uninstall: still in the uninstall list"
echo "uninstall: nothing left"

install
printf "DaneReakcjaProsta:\r\nDATA 9\r\n" >>"$dir/dane.txt"
changed=$(md5sum <"$dir/dane.txt")
echo "film" >"$dir/Film/Wstep.mp4"
install
[ "$(md5sum <"$dir/dane.txt")" = "$changed" ] || fail "a reinstall overwrote the changed dane.txt"
uninstall
[ -f "$dir/dane.txt" ] || fail "the uninstall removed the changed dane.txt"
[ "$(md5sum <"$dir/dane.txt")" = "$changed" ] || fail "the uninstall altered the changed dane.txt"
[ -f "$dir/Film/Wstep.mp4" ] || fail "the uninstall removed a film of the examiner's"
left=$(cd "$dir" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./Film ./Film/Wstep.mp4 ./dane.txt " ] || fail "after uninstall, left: $left"
! registered || fail "after uninstall: still in the uninstall list"
echo "changed data: dane.txt and the film kept through a reinstall and the uninstall"
wineserver -k 2>/dev/null || true
