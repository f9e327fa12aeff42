"""KAMT_Odruch on Weston: the test screen covers the whole output and shows the main menu, read
through AT-SPI. On native Wayland no client can press keys into another one, so the run ends
there; through XWayland the X server takes keys (XTest) and Esc must end the program.

Usage: reaction_menu.py KIT_FOLDER QT_PLATFORM OUTPUT_WIDTH OUTPUT_HEIGHT
"""

import os
import sys

import pyatspi

import desktop
from desktop import check, wait_until

MAIN_MENU = "KAMT Odruch\n\n1 Reakcja prosta \n2 Reakcja złożona\n \nWybierz numer ... lub [Esc] "


def run(kit, platform, width, height):
    program = desktop.start(os.path.join(kit, "KAMT_Odruch"),
                            desktop.program_environment("pl_PL.UTF-8", platform=platform))
    app = desktop.application("KAMT_Odruch")
    wait_until("the main menu in the memo",
               lambda: desktop.text(desktop.find(app, pyatspi.ROLE_TEXT, showing=True)),
               lambda text: text == MAIN_MENU)
    window = desktop.find(app, pyatspi.ROLE_FILLER, "KAMT_Odruch")
    check(window is not None, "the test screen's window on the accessibility bus", "none")
    # Native Wayland tells no client where a window is, so only the size is compared there.
    def covers(extents):
        return extents[2:] == (width, height) and (platform == "wayland" or extents[:2] == (0, 0))
    size = wait_until(f"the test screen to cover the {width} x {height} output",
                      lambda: desktop.extents(window), covers, timeout=5)
    if platform == "xcb":
        desktop.key("Escape")
        status = desktop.wait_exit(program)
        check(status == 0, "the program to end with status 0 after Esc in the main menu", status)
    return size


if __name__ == "__main__":
    kit, platform, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    sys.exit(desktop.main(f"reaction-menu-{desktop.display_name(platform)}",
                          lambda: run(kit, platform, width, height)))
