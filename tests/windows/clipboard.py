"""Prints the text on the X server's clipboard (its CLIPBOARD selection, as UTF-8), where Wine
puts what a Windows program copies; nothing and exit status 1 where no program holds it.
Usage: clipboard.py
"""

import sys
import time

from Xlib import X, display


def main():
    server = display.Display()
    window = server.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    target = server.intern_atom("KAMT_CLIPBOARD")
    window.convert_selection(server.intern_atom("CLIPBOARD"), server.intern_atom("UTF8_STRING"),
                             target, X.CurrentTime)
    server.flush()
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        while server.pending_events():
            event = server.next_event()
            if event.type != X.SelectionNotify:
                continue
            if event.property == X.NONE:
                return 1
            value = window.get_full_property(target, X.AnyPropertyType)
            if value is None:
                return 1
            sys.stdout.write(bytes(value.value).decode("utf-8"))
            return 0
        time.sleep(0.05)
    return 1


if __name__ == "__main__":
    sys.exit(main())
