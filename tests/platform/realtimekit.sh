#!/usr/bin/env bash
# Runs a test program as an unprivileged user (nobody) that may not raise its own priority, on a
# private system bus where a stand-in for RealtimeKit (realtimekit.py) grants real-time priority
# as the desktop's service does. Exits 77 (skipped) where this system gives no real-time
# priority to anyone.
# The program runs from a copy in a folder of its own that every user may enter: the build folder
# may lie where that user cannot reach it (under root's home, mode 700), and the program starts
# itself again by its own path. It needs nothing else from the build folder.
# Usage: realtimekit.sh <test program> [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "realtimekit.sh: needs root to run the stand-in service" && exit 77; }
chrt -f 10 true 2>/dev/null || { echo "realtimekit.sh: no real-time priority here" && exit 77; }

work=$(mktemp -d /tmp/kamt-rtkit.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A bus any user may connect to, as the system bus is.
cat >"$work/bus.conf" <<CONF
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile &
pids+=($!)
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/bus
for _ in $(seq 100); do [ -S "$work/bus" ] && break; sleep 0.05; done

/usr/bin/python3 "$here/realtimekit.py" "$work/calls" &
pids+=($!)
for _ in $(seq 100); do grep -qs ready "$work/calls" && break; sleep 0.05; done
grep -qs ready "$work/calls" || { echo "realtimekit.sh: the stand-in service did not start" && exit 1; }

mkdir -m 755 "$work/program"
program=$work/program/$(basename "$1")
install -m 755 "$1" "$program"
shift
setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$program" \
    || { echo "realtimekit.sh: nobody cannot run $program" && exit 1; }

cd "$work"
status=0
KAMT_EXPECT_REALTIME=1 KAMT_RTKIT_CALLS=$work/calls HOME=$work \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$program" "$@" || status=$?
echo "Calls the service took:"
cat "$work/calls"
# The program must have gone through the service, not around it.
grep -q "MakeThreadRealtime" "$work/calls" || { echo "realtimekit.sh: the service was never asked" \
    && exit 1; }
# Nothing the program asked ran into the service's limit of requests.
grep -q "too many requests" "$work/calls" && { echo "realtimekit.sh: the service's limit was met" \
    && exit 1; }
# Its settings are read once by each program (bus connection), not for every thread it raises.
awk '$1 == "Get" { if (++reads[$2 " " $4] > 1) bad = 1 } END { exit bad }' "$work/calls" \
    || { echo "realtimekit.sh: a property was read more than once by one caller" && exit 1; }
exit $status
