#!/usr/bin/env bash
# ctest's emulator for the Windows test programs: runs one under Wine (wine-run.sh) and prints
# its test log afterwards. Under Wine a QTest program's own output to the console is lost, so
# it writes its log to a file instead. Wine's own output goes to a file as well: the helper
# processes the first Wine program of a session starts (services, the desktop) keep the
# descriptors they inherit open after the test ends, and ctest would wait for its pipe until
# the test's time ran out.
# Usage: wine-test.sh <wine-prefix> <dll-dir>[:<dll-dir>...] <test.exe> [arguments...]
set -uo pipefail
# Wine keeps the user's regional settings in the prefix and rewrites them when a program starts
# under another locale: tests of different locales running side by side need prefixes of their
# own: <wine-prefix>-<locale>.
locale=${LC_ALL:-${LANG:-C}}
prefix="$1-${locale%%.*}"
shift
log=$(mktemp --suffix=.txt)
wine_output=$(mktemp)
trap 'rm -f "$log" "$wine_output"' EXIT
"$(dirname "$0")/wine-run.sh" "$prefix" "$@" -o "Z:${log//\//\\},txt" </dev/null >"$wine_output" 2>&1
status=$?
cat "$wine_output" "$log"
exit $status
