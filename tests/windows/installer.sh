#!/usr/bin/env bash
# The installer under Wine, silently (/S), in a Wine prefix of its own:
#   install        into a new folder: exactly the kit's list, the uninstaller and the shipped
#                  dane.txt as original\dane.txt; the Start-menu entries ("KAMT", the launcher,
#                  and "Punkty klasy", ArkuszKAMT) and the entry of "Apps & features" (per user,
#                  no administrator)
#   uninstall      everything goes when nothing was changed, the Start-menu folder too
#   other files    the examiner's own program, DLL and subfolder already in the folder, then a
#                  changed dane.txt, a film in Film\ and notes in original\: all kept through a
#                  reinstall, the uninstall, an install and another uninstall, while of what the
#                  installer put there (the list) nothing else is left
# Usage: installer.sh <setup.exe> <kit-files.txt> <work-dir>
#   kit-files.txt is the list the installer was made from (packaging/windows/make-installer.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1")
list=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# Nothing of this prefix keeps running after the test, also when it fails.
trap 'wineserver -k 2>/dev/null || true' EXIT
"$here/wine-run.sh" "$prefix" "$work" cmd /c exit 0

user_dir=$prefix/drive_c/users/$(id -un)
dir=$user_dir/AppData/Local/Programs/KAMT
menu_dir="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/KAMT"
menu=$menu_dir/KAMT.lnk
sheet_menu="$menu_dir/Punkty klasy.lnk"
check_menu="$menu_dir/Sprawdzenie pomiaru czasu.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KAMT'

fail() {
    echo "installer.sh: $*" >&2
    exit 1
}

install() {
    wine "$setup" /S
    wineserver --wait
}

# As "Apps & features" starts it: the uninstaller copies itself to the temporary folder and
# runs from there, so that it can remove itself and the kit folder; wineserver waits for it.
uninstall() {
    wine "$dir/Uninstall.exe" /S
    wineserver --wait
}

registered() {
    wine reg query "$key" >/dev/null 2>&1
}

# A folder's entries in the list's form: relative, folders ending in /, in byte order.
entries() {
    (cd "$1" && find . -mindepth 1 \( -type d -printf '%P/\n' \) -o \( -printf '%P\n' \) |
        LC_ALL=C sort)
}

# All the installer puts into the kit folder.
installed=$work/installed
{
    cat "$list"
    printf '%s\n' Uninstall.exe original/ original/dane.txt
} | LC_ALL=C sort >"$installed"

install
for f in Start.exe KAMT_Odruch.exe KAMT_Pomiar.exe NormyKAMT.exe kamt-punkty.exe ArkuszKAMT.exe dane.txt Omowienie.html \
    platforms/qwindows.dll Uninstall.exe; do
    [ -f "$dir/$f" ] || fail "after install: no $f in $dir"
done
[ -d "$dir/Film" ] || fail "after install: no Film folder"
entries "$dir" | diff -u "$installed" - >"$work/install.diff" ||
    fail "after install into a new folder, not what the list says: $(cat "$work/install.diff")"
[ -f "$menu" ] || fail "after install: no Start-menu entry"
[ -f "$sheet_menu" ] || fail "after install: no Start-menu entry \"Punkty klasy\""
# The entry starts ArkuszKAMT in the kit folder (a shortcut holds its target's path as text).
grep -aq 'ArkuszKAMT\.exe' "$sheet_menu" || fail "\"Punkty klasy\" does not start ArkuszKAMT.exe"
[ -f "$check_menu" ] || fail "after install: no Start-menu entry \"Sprawdzenie pomiaru czasu\""
grep -aq 'KAMT_Pomiar\.exe' "$check_menu" ||
    fail "\"Sprawdzenie pomiaru czasu\" does not start KAMT_Pomiar.exe"
registered || fail "after install: not in the uninstall list"
echo "install: the kit's list in the user's programs folder, Start-menu entries, uninstall entry"

uninstall
[ ! -e "$dir" ] || fail "after uninstall of an unchanged kit: $dir is left: $(ls -A "$dir")"
[ ! -e "$menu_dir" ] || fail "after uninstall: the Start-menu folder is left: $(ls -A "$menu_dir")"
! registered || fail "after uninstall: still in the uninstall list"
echo "uninstall: nothing left"

# The examiner's own files: there before the kit (an installer pointed at a folder in use), or
# put among the kit's files later (a test battery the launcher opens, notes beside the data).
mkdir -p "$dir/Bateria"
echo "examiner's program" >"$dir/Bateria.exe"
echo "examiner's library" >"$dir/Bateria.dll"
echo "examiner's results" >"$dir/Bateria/wyniki.csv"
install
echo "examiner's notes" >"$dir/original/notatki.txt"
printf "DaneReakcjaProsta:\r\nDATA 9\r\n" >>"$dir/dane.txt"
echo "film" >"$dir/Film/Wstep.mp4"
own=(Bateria.exe Bateria.dll Bateria/wyniki.csv original/notatki.txt dane.txt Film/Wstep.mp4)
(cd "$dir" && md5sum "${own[@]}") >"$work/own.md5"
kept() {
    (cd "$dir" && md5sum --quiet -c "$work/own.md5") >"$work/own.check" 2>&1 ||
        fail "$1: $(cat "$work/own.check")"
}

# After an uninstall: of what the installer put there (the list), only the changed dane.txt and
# the folders that hold the examiner's files are left; the Start-menu and uninstall entries go.
only_examiners_left() {
    local entry path left
    while read -r entry; do
        path=$dir/$entry
        case $entry in
            dane.txt) ;;
            */) [ ! -e "$path" ] || [ -n "$(ls -A "$path")" ] ||
                fail "$1: the empty folder $entry is left" ;;
            *) [ ! -e "$path" ] || fail "$1: $entry is left" ;;
        esac
    done <"$installed"
    left=$(entries "$dir" | tr '\n' ' ')
    [ "$left" = "Bateria.dll Bateria.exe Bateria/ Bateria/wyniki.csv Film/ Film/Wstep.mp4 dane.txt original/ original/notatki.txt " ] ||
        fail "$1, left: $left"
    [ ! -e "$menu_dir" ] || fail "$1: the Start-menu folder is left: $(ls -A "$menu_dir")"
    ! registered || fail "$1: still in the uninstall list"
}

install
kept "a reinstall overwrote or removed an examiner's file"
uninstall
kept "the uninstall removed or altered an examiner's file"
only_examiners_left "after uninstall"
install
kept "an install over the examiner's files left by the uninstall changed them"
uninstall
kept "the second uninstall removed or altered an examiner's file"
only_examiners_left "after the second uninstall"
echo "examiner's files: their program, DLL, subfolder, notes, changed dane.txt and film kept" \
    "through a reinstall, the uninstall, an install and another uninstall; nothing else left"
