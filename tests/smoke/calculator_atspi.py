"""NormyKAMT driven through AT-SPI alone, as a screen reader's user drives it, for displays where
the test cannot press keys (native Wayland has no way for one client to type into another):
the result set through EditableText, the test and the age group chosen through their actions,
"Przelicz" and the box's OK pressed through theirs, and the box read back.

Usage: calculator_atspi.py KIT_FOLDER QT_PLATFORM
"""

import os
import sys

import pyatspi

import desktop
from desktop import Failure, check, wait_until
from norms_calculator import GROUPS, TESTS, box, selected

# (typed, test, age group, the box's text): see norms_calculator.py for the norm rows;
# Reakcja prosta, 16 lat i starsi: 18/21/22/25/27/30, so 0,25 lies in (0,22; 0,25]: 3 points.
CASES = [
    ("0,25", 0, 2, "Reakcja prosta;  16 lat i starsi\n\nWynik w pkt. =  3"),
    ("0,40", 1, 2, "Reakcja złożona;  16 lat i starsi\n\nWynik w pkt. =  3"),
]


def run(kit, platform):
    program = desktop.start(os.path.join(kit, "NormyKAMT"),
                            desktop.program_environment("pl_PL.UTF-8", platform=platform))
    app = desktop.application("NormyKAMT")
    window = wait_until("the window 'Kalkulator KAMT'",
                        lambda: desktop.find(app, pyatspi.ROLE_FILLER, "Kalkulator KAMT"),
                        lambda w: w is not None)

    def item(name, role):
        found = desktop.find(window, role, name)
        check(found is not None, f"a {pyatspi.Role(role)} named {name!r}", "none")
        return found

    edit = item(None, pyatspi.ROLE_TEXT)
    for typed, test, group, expected in CASES:
        edit.queryEditableText().setTextContents(typed)
        wait_until(f"the edit to hold {typed!r}", lambda: desktop.text(edit),
                   lambda t: t == typed, timeout=5)
        chosen = item(TESTS[test], pyatspi.ROLE_LIST_ITEM)
        if not chosen.getState().contains(pyatspi.STATE_SELECTED):
            desktop.press(chosen)
        wait_until(f"{TESTS[test]!r} alone selected in the list after its action "
                   f"{chosen.queryAction().getName(0)!r}", lambda: selected(window),
                   lambda names: names == [TESTS[test]], timeout=5)
        radio = item(GROUPS[group], pyatspi.ROLE_RADIO_BUTTON)
        desktop.press(radio)
        wait_until(f"{GROUPS[group]!r} checked",
                   lambda: radio.getState().contains(pyatspi.STATE_CHECKED), timeout=5)

        desktop.press(item("Przelicz", pyatspi.ROLE_PUSH_BUTTON))
        caption, shown = wait_until("an information box", lambda: box(app),
                                    lambda read: read is not None, timeout=5)
        if (caption, shown) != ("Information", [expected]):
            raise Failure(f"after {typed!r} with {TESTS[test]!r} and {GROUPS[group]!r}, a box "
                          f"'Information' reading {expected!r}\n  read {caption!r}: {shown!r}")
        ok = wait_until("the box's OK button", lambda: [
            b for w in app if w is not None and w.name == caption
            for b in desktop.find_all(w, pyatspi.ROLE_PUSH_BUTTON) if b.name == "OK"],
            timeout=5)
        desktop.press(ok[0])
        wait_until("the box to close", lambda: box(app), lambda read: read is None, timeout=5)

    desktop.press(item("Zakończ", pyatspi.ROLE_PUSH_BUTTON))
    status = desktop.wait_exit(program)
    check(status == 0, "the program to end with status 0 after 'Zakończ'", status)


if __name__ == "__main__":
    sys.exit(desktop.main(f"calculator-atspi-{desktop.display_name(sys.argv[2])}",
                          lambda: run(sys.argv[1], sys.argv[2])))
