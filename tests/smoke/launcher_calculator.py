"""Start (window "KAMT"), the launcher, as a user moves through it with the keyboard: Tab to the
"Kalkulator KAMT" button, Space, and the calculator's window comes up as a program of its own.

Usage: launcher_calculator.py KIT_FOLDER
"""

import os
import subprocess
import sys
import time

import pyatspi

import desktop
from desktop import check, key, wait_until


def x_windows_named(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                           capture_output=True, text=True)
    return found.stdout.split()


def run(kit):
    launcher = desktop.start(os.path.join(kit, "Start"), desktop.program_environment("pl_PL.UTF-8"))
    app = desktop.application("Start")
    wait_until("the launcher's window 'KAMT' on the screen", lambda: x_windows_named("KAMT"))
    button = wait_until("the button 'Kalkulator KAMT'",
                        lambda: desktop.find(app, pyatspi.ROLE_PUSH_BUTTON, "Kalkulator KAMT",
                                             showing=True),
                        lambda b: b is not None)

    # Tab through the buttons until the screen reader says the calculator's has the focus.
    focused = []
    for _ in range(12):
        if button.getState().contains(pyatspi.STATE_FOCUSED):
            break
        key("Tab")
        time.sleep(0.1)
        holder = pyatspi.findDescendant(
            app, lambda a: a is not None and a.getState().contains(pyatspi.STATE_FOCUSED))
        focused.append(holder.name if holder else None)
    check(button.getState().contains(pyatspi.STATE_FOCUSED),
          "Tab to bring the focus to 'Kalkulator KAMT'", f"the focus went through {focused}")
    check(not x_windows_named("Kalkulator KAMT"), "no calculator window before the press",
          "one is there already")
    key("space")

    calculator = desktop.application("NormyKAMT")
    pid = calculator.get_process_id()
    desktop.adopt(pid)
    # The kit's own program, started as a process of its own.
    program = os.path.realpath(os.path.join(kit, "NormyKAMT"))
    check(pid != launcher.pid and os.path.realpath(f"/proc/{pid}/exe") == program,
          f"the calculator to run as {program} in a process of its own",
          f"process {pid} ({os.path.realpath(f'/proc/{pid}/exe')}), launcher {launcher.pid}")
    wait_until("the window 'Kalkulator KAMT' on the screen",
               lambda: x_windows_named("Kalkulator KAMT"), timeout=10)
    check(launcher.poll() is None, "the launcher to stay open beside the calculator",
          f"it ended with status {launcher.returncode}")


if __name__ == "__main__":
    sys.exit(desktop.main("launcher-calculator", lambda: run(sys.argv[1])))
