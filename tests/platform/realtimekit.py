"""A stand-in for the desktop's RealtimeKit service on the bus of DBUS_SYSTEM_BUS_ADDRESS: it
grants round-robin real-time priority to a thread of a caller whose real-time CPU time is limited
as the service demands, and writes each call and each property read (with the caller's bus name)
to the file given as its argument. As the service does, it refuses more than 25 requests in 20 s
(all callers here are one user). RefuseNext, which the service has not, makes it refuse the next
request, as the service does for reasons of its own."""
import os
import sys
import time

from gi.repository import Gio, GLib

MAX_PRIORITY = 20
RTTIME_MAX = 200000  # microseconds
BURST_REQUESTS = 25
BURST_SECONDS = 20

XML = """
<node>
  <interface name="org.freedesktop.RealtimeKit1">
    <method name="MakeThreadRealtime">
      <arg name="thread" type="t" direction="in"/>
      <arg name="priority" type="u" direction="in"/>
    </method>
    <method name="RefuseNext"/>
    <property name="MaxRealtimePriority" type="i" access="read"/>
    <property name="RTTimeUSecMax" type="x" access="read"/>
  </interface>
</node>
"""


def rttime_limit(thread):
    """The hard limit of real-time CPU time of the thread's process, or None for unlimited."""
    with open(f"/proc/{thread}/limits") as limits:
        for line in limits:
            if line.startswith("Max realtime timeout"):
                hard = line.split()[4]
                return None if hard == "unlimited" else int(hard)
    return None


def main():
    log = open(sys.argv[1], "w", buffering=1)
    bus = Gio.bus_get_sync(Gio.BusType.SYSTEM, None)

    requests = []
    refuse_next = [False]

    def refuse(invocation, why):
        log.write(f"refused: {why}\n")
        invocation.return_dbus_error("org.freedesktop.DBus.Error.AccessDenied", why)

    def call(connection, sender, path, interface, method, parameters, invocation):
        if method == "RefuseNext":
            refuse_next[0] = True
            invocation.return_value(None)
            return
        thread, priority = parameters.unpack()
        limit = rttime_limit(thread)
        log.write(f"{method} thread {thread} priority {priority} rttime {limit}\n")
        now = time.monotonic()
        requests[:] = [t for t in requests if now - t < BURST_SECONDS] + [now]
        if len(requests) > BURST_REQUESTS:
            refuse(invocation, "too many requests")
            return
        if refuse_next[0]:
            refuse_next[0] = False
            refuse(invocation, "as asked")
            return
        if limit is None or limit > RTTIME_MAX or priority > MAX_PRIORITY:
            refuse(invocation, "limits")
            return
        os.sched_setscheduler(thread, os.SCHED_RR | os.SCHED_RESET_ON_FORK,
                              os.sched_param(priority))
        invocation.return_value(None)

    def get(connection, sender, path, interface, name):
        log.write(f"Get {name} sender {sender}\n")
        return {"MaxRealtimePriority": GLib.Variant("i", MAX_PRIORITY),
                "RTTimeUSecMax": GLib.Variant("x", RTTIME_MAX)}[name]

    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    bus.register_object("/org/freedesktop/RealtimeKit1", info, call, get, None)

    def owned(*_):
        log.write("ready\n")

    Gio.bus_own_name_on_connection(bus, "org.freedesktop.RealtimeKit1",
                                   Gio.BusNameOwnerFlags.NONE, owned, None)
    GLib.MainLoop().run()


main()
