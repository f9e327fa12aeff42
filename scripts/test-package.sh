#!/usr/bin/env bash
# The Debian package end to end: builds it from a build tree, lints it, installs it with apt
# into this machine, checks its files, desktop entry and metainfo, starts the installed programs
# on a private X server, changes /etc/kamt/dane.txt and sees the program read the change, then
# removes and purges the package and checks what is left.
# Usage: test-package.sh [build-dir]   (default: build, as test.sh leaves it)
# It installs into the machine, so it needs root (CI runs as root); elsewhere it skips.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

say() { echo "test-package: [$((SECONDS - start)) s] $*"; }
fail() {
    echo "test-package: FAILED: $*" >&2
    exit 1
}

if [ "$(id -u)" -ne 0 ]; then
    say "SKIPPED: it installs the package into this machine with apt, which needs root"
    exit 0
fi
# A kamt installed by someone else is theirs: this test would replace and purge it.
if dpkg-query -W -f='${db:Status-Abbrev}' kamt 2>/dev/null | grep -q '^[a-z]i\|^rc'; then
    say "SKIPPED: a kamt package is already on this machine; purge it first (apt-get purge kamt)"
    exit 0
fi

work=$PWD/build-package/test
rm -rf "$work"
mkdir -p "$work"
pids=()
installed=0
# Ends what this test started: the programs first, then the X server, the first of them.
stop_all() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    pids=()
}
cleanup() {
    stop_all
    # Leave the machine as it was if the test stopped half way.
    if [ "$installed" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y -qq kamt \
            >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT

deb=$(bash scripts/package.sh "${1:-build}" 2>"$work/package.log" | tail -1) ||
    fail "package.sh: $(tail -5 "$work/package.log")"
say "built $deb ($(du -k "$deb" | cut -f1) KB)"

# Lintian: no error and no warning. (Its notes, shown with -I --pedantic, remain: the programs
# in /usr/lib/kamt and the description page beside them, where the launcher opens it.)
# The project has no web page yet, so the AppStream metadata names no homepage URL. Lintian of
# Debian 13 runs AppStream's validator on the metadata, whose version 1.0 warns of that, and
# reports it as appstream-metadata-validation-failed: that tag alone is left to the validator's
# own check below, which lets only the missing homepage pass. (Older lintians have no such tag;
# an override in the package would be an unknown tag to them, which they count as an error.)
appstream_tag=appstream-metadata-validation-failed
suppress=()
lintian-explain-tags "$appstream_tag" >/dev/null 2>&1 && suppress=(--suppress-tags "$appstream_tag")
lintian --fail-on error,warning "${suppress[@]}" "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
say "lintian: no errors, no warnings${suppress[*]:+ (its AppStream check left to appstreamcli below)}"

# What the package holds, as absolute paths; directories end in /.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\.||' >"$work/contents"
grep '/$' "$work/contents" | while read -r path; do
    if [ -d "$path" ]; then echo "$path"; fi
done >"$work/dirs-before"

export DEBIAN_FRONTEND=noninteractive
# Waits for another apt or dpkg (one installing packages beside this test) instead of failing.
apt_get() { apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }
installed=1
apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -5 "$work/apt.log")"
say "installed with apt: $(dpkg-query -W -f='${Package} ${Version} ${Status}' kamt)"

# The kit folder holds exactly what the kit's list names (packaging/kit-files.sh, the list the
# Windows installer installs and its uninstaller removes), made from the build's kit folder:
# dane.txt and Film/ are links there (below), which the list names as the file and the folder
# they stand for; the package ships no films.
bash packaging/kit-files.sh "${1:-build}/kit" | grep -v '^Film/.' >"$work/kit-files" ||
    fail "no list of the kit folder ${1:-build}/kit"
find -L /usr/lib/kamt -mindepth 1 \( -type d -printf '%P/\n' \) -o \( -type f -printf '%P\n' \) |
    LC_ALL=C sort >"$work/kit-installed"
diff "$work/kit-files" "$work/kit-installed" >"$work/kit-diff" ||
    fail "/usr/lib/kamt differs from the kit's list (< listed only, > installed only): $(cat "$work/kit-diff")"
say "kit folder: /usr/lib/kamt holds the $(wc -l <"$work/kit-files") entries of the kit's list"

# The files, where Debian's rules put them.
[ "$(readlink /usr/bin/kamt)" = ../lib/kamt/Start ] || fail "/usr/bin/kamt is no link to Start"
[ "$(command -v kamt)" = /usr/bin/kamt ] || fail "kamt is not on the PATH"
[ "$(readlink /usr/bin/kamt-punkty)" = ../lib/kamt/kamt-punkty ] ||
    fail "/usr/bin/kamt-punkty is no link to the kit's"
for program in Start KAMT_Odruch KAMT_Pomiar NormyKAMT kamt-punkty ArkuszKAMT; do
    file -L "/usr/lib/kamt/$program" | grep -q 'ELF.*executable' ||
        fail "/usr/lib/kamt/$program is no program"
done
[ "$(readlink /usr/lib/kamt/dane.txt)" = /etc/kamt/dane.txt ] || fail "dane.txt is no link to /etc"
cmp -s /etc/kamt/dane.txt reaction/dane.txt || fail "/etc/kamt/dane.txt differs from the kit's"
dpkg-query -W -f='${Conffiles}\n' kamt | grep -q '^ /etc/kamt/dane.txt ' ||
    fail "/etc/kamt/dane.txt is no configuration file"
[ "$(readlink /usr/lib/kamt/Film)" = /var/lib/kamt/Film ] && [ -d /var/lib/kamt/Film ] ||
    fail "Film is no link to /var/lib/kamt/Film"
for file in /usr/lib/kamt/Omowienie.html /usr/share/icons/hicolor/scalable/apps/kamt.svg; do
    [ -f "$file" ] || fail "$file is missing"
done
# The documents are looked for in the package: a machine may keep dpkg from unpacking them
# (path-exclude, as slim container images do).
for doc in /usr/share/doc/kamt/{README.md,Omowienie.html,copyright,changelog.gz} \
    /usr/share/man/man1/{kamt,kamt-punkty}.1.gz; do
    grep -qxF "$doc" "$work/contents" || fail "the package has no $doc"
done
desktop=/usr/share/applications/kamt.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx 'Exec=/usr/bin/kamt' "$desktop" || fail "$desktop: $(grep ^Exec= "$desktop")"
grep -qx 'Path=/usr/lib/kamt' "$desktop" || fail "$desktop: $(grep ^Path= "$desktop")"
sheet_desktop=/usr/share/applications/arkuszkamt.desktop
desktop-file-validate "$sheet_desktop" || fail "desktop-file-validate $sheet_desktop"
grep -qx 'Name=Punkty klasy' "$sheet_desktop" || fail "$sheet_desktop: $(grep ^Name= "$sheet_desktop")"
grep -qx 'Exec=/usr/lib/kamt/ArkuszKAMT %f' "$sheet_desktop" ||
    fail "$sheet_desktop: $(grep ^Exec= "$sheet_desktop")"
grep -qx 'StartupWMClass=ArkuszKAMT' "$sheet_desktop" || fail "$sheet_desktop has no window class"
check_desktop=/usr/share/applications/kamt-pomiar.desktop
desktop-file-validate "$check_desktop" || fail "desktop-file-validate $check_desktop"
grep -qx 'Name=Sprawdzenie pomiaru czasu' "$check_desktop" ||
    fail "$check_desktop: $(grep ^Name= "$check_desktop")"
grep -qx 'Exec=/usr/lib/kamt/KAMT_Pomiar' "$check_desktop" ||
    fail "$check_desktop: $(grep ^Exec= "$check_desktop")"
# The project has no web page yet: from AppStream 1.0.2 on the validator warns that the metadata
# names none (url-homepage-missing), which is let pass as a note; older validators know no such
# check and refuse to hear of it. Anything else it warns of fails.
homepage=()
dpkg --compare-versions "$(appstreamcli --version | sed -n 's/^AppStream version: //p')" ge 1.0.2 &&
    homepage=(--override=url-homepage-missing=info)
appstreamcli validate --no-net "${homepage[@]}" /usr/share/metainfo/*.metainfo.xml \
    >"$work/appstream.log" || fail "appstreamcli validate: $(cat "$work/appstream.log")"
# Nothing of the build machine: no file names the source or build folder.
while read -r path; do
    if [ -f "$path" ] && [ ! -L "$path" ] && grep -qF "$PWD" "$path"; then
        fail "$path names $PWD"
    fi
done <"$work/contents"
# The scorer from the PATH: a row of the README's example sheet gets its points.
scored=$(printf 'Imię;Wiek;Krzyżowy\nNowak;12;96\n' | (cd / && kamt-punkty)) ||
    fail "kamt-punkty failed"
[ "$(echo "$scored" | sed -n 2p)" = 'Nowak;12;96;5' ] || fail "kamt-punkty scored: $scored"
# A workbook, read by the installed scorer (through the package's libzip).
workbook=$PWD/tests/data/workbooks/libreoffice.ods
scored=$(cd / && kamt-punkty "$workbook") ||
    fail "kamt-punkty failed on a workbook"
echo "$scored" | grep -q '^Lis Piotr;14;0,25;3;;;101;0;47;6;' || fail "kamt-punkty scored: $scored"
say "files: kamt and kamt-punkty on the PATH, kit in /usr/lib/kamt, dane.txt -> /etc/kamt (conffile)," \
    "Film -> /var/lib/kamt/Film, desktop entries and metainfo valid, no build paths"

# The installed programs on a private X server, with no window manager.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
# A runtime folder of the programs' own, as a desktop session gives them (Qt warns without).
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Waits until a window whose title is exactly $1 (xdotool's names ignore case) is on the screen
# and prints its id. Only windows with a class count: Qt's hidden helper window bears the
# program's name too.
window() {
    local id
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree | grep -F "\"$1\": (\"" | awk '{ print $1 }' | head -1)
        if [ -n "$id" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Waits until KAMT_Odruch's text (its main menu) is drawn: white on the black full screen, in
# the top left corner, which the launcher's window (centred) does not reach.
menu_shown() {
    for _ in $(seq 100); do
        local mean
        mean=$(import -window root -crop 340x190+0+0 png:- |
            convert - -colorspace gray -format '%[fx:mean]' info:)
        awk -v m="$mean" 'BEGIN { exit !(m > 0.005 && m < 0.5) }' && return 0
        sleep 0.1
    done
    return 1
}
# Presses keys in KAMT_Odruch: 1 (simple reaction), 2 (trial run), space (start).
start_trial_run() {
    for key in 1 2 space; do
        xdotool key "$key"
        sleep 0.3
    done
}

(cd / && exec kamt) &
pids+=($!)
launcher=$(window KAMT) || fail "the launcher's window did not appear"
import -window root "$work/launcher.png"
say "kamt: the launcher's window 'KAMT' is shown ($work/launcher.png)"

# The launcher, started through the link, finds KAMT_Odruch beside its real self.
xdotool mousemove --window "$launcher" 149 232 click 1
odruch=$(window KAMT_Odruch) || fail "the launcher did not start KAMT_Odruch"
pid=$(xdotool getwindowpid "$odruch")
pids+=("$pid")
[ "$(readlink "/proc/$pid/exe")" = /usr/lib/kamt/KAMT_Odruch ] ||
    fail "KAMT_Odruch runs from $(readlink "/proc/$pid/exe")"
menu_shown || fail "KAMT_Odruch shows no main menu"
import -window root "$work/odruch-menu.png"
start_trial_run
sleep 1
xwininfo -root -tree | grep -qF '"Kamt_odruch": ("' &&
    fail "KAMT_Odruch reported an error with the package's dane.txt"
kill "$pid"
unset 'pids[-1]'
say "launcher button: /usr/lib/kamt/KAMT_Odruch shows its main menu, a trial run starts" \
    "($work/odruch-menu.png)"

# ArkuszKAMT, started as its desktop entry starts it, opens the workbook named on its command
# line: one window "Punkty klasy" (an error would add a box of that title).
(cd /usr/lib/kamt && exec /usr/lib/kamt/ArkuszKAMT "$workbook") &
pids+=($!)
window "Punkty klasy" >/dev/null || fail "ArkuszKAMT showed no window"
sleep 1
[ "$(xwininfo -root -tree | grep -cF '"Punkty klasy": ("')" = 1 ] ||
    fail "ArkuszKAMT reported an error for the fixture workbook"
import -window root "$work/arkusz.png"
kill "${pids[-1]}"
unset 'pids[-1]'
say "ArkuszKAMT: the window 'Punkty klasy' shows the workbook named on its command line" \
    "($work/arkusz.png)"

# An examiner's change of /etc/kamt/dane.txt reaches the program: without the trial's label
# the run stops with the error box (its caption is the program's name).
sed -i 's/^DaneReakcjaProstaProba:/Zmieniono:/' /etc/kamt/dane.txt
grep -q '^Zmieniono:' /etc/kamt/dane.txt || fail "could not change /etc/kamt/dane.txt"
(cd / && exec /usr/lib/kamt/KAMT_Odruch) &
pids+=($!)
window KAMT_Odruch >/dev/null || fail "/usr/lib/kamt/KAMT_Odruch showed no window"
menu_shown || fail "KAMT_Odruch shows no main menu"
start_trial_run
window Kamt_odruch >/dev/null || fail "KAMT_Odruch showed no error for the changed dane.txt"
import -window root "$work/odruch-error.png"
say "changed /etc/kamt/dane.txt: KAMT_Odruch reports the missing label ($work/odruch-error.png)"
stop_all

# Removed, nothing is left but the changed configuration file; purged, nothing at all.
apt_get remove kamt >"$work/apt.log" 2>&1 || fail "apt-get remove: $(tail -5 "$work/apt.log")"
left=()
while read -r path; do
    case $path in
        /etc/kamt/ | /etc/kamt/dane.txt) continue ;;
        */) grep -qxF "$path" "$work/dirs-before" && continue ;;
    esac
    if [ -e "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done <"$work/contents"
[ ${#left[@]} -eq 0 ] || fail "left after remove: ${left[*]}"
grep -q '^Zmieniono:' /etc/kamt/dane.txt || fail "remove lost the changed /etc/kamt/dane.txt"
say "removed: only the changed /etc/kamt/dane.txt is left"
apt_get purge kamt >"$work/apt.log" 2>&1 || fail "apt-get purge: $(tail -5 "$work/apt.log")"
installed=0
[ ! -e /etc/kamt ] || fail "/etc/kamt is left after purge"
dpkg-query -W -f='${db:Status-Abbrev}' kamt 2>/dev/null | grep -q '^[a-z][ic]' &&
    fail "dpkg still knows kamt after purge"
say "purged: /etc/kamt is gone, dpkg knows no kamt"
say "passed in $((SECONDS - start)) s"
