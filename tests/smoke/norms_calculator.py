"""NormyKAMT (window "Kalkulator KAMT") as an examiner uses it under Polish regional settings:
type a result, pick the test in the list and the age group with the keyboard, Alt+P, and read
the information box as a screen reader reads it.

Usage: norms_calculator.py KIT_FOLDER
"""

import os
import sys

import pyatspi

import desktop
from desktop import Failure, check, key, wait_until

TESTS = ["Reakcja prosta", "Reakcja złożona"]
GROUPS = ["12 lat i młodsi", "13, 14 i 15 lat", "16 lat i starsi"]

# (typed, test, age group, the box's text). The norm rows in hundredths of a second:
# Reakcja złożona, 16 lat i starsi: 25/33/37/44/48/56, so 0,40 lies in (0,37; 0,44]: 3 points;
# Reakcja prosta, 12 lat i młodsi: 21/24/26/29/30/33, so 0,25 lies in (0,24; 0,26]: 4 points.
# A point is no decimal separator under Polish settings.
CASES = [
    ("0,40", 1, 2, "Reakcja złożona;  16 lat i starsi\n\nWynik w pkt. =  3"),
    ("0.40", 1, 2, "Musisz podać liczbę"),
    ("0,25", 0, 0, "Reakcja prosta;  12 lat i młodsi\n\nWynik w pkt. =  4"),
    ("0,25", 1, 1, "Reakcja złożona;  13, 14 i 15 lat\n\nWynik w pkt. =  6"),
]


def box(app):
    """(caption, texts) of a window of the program other than the calculator's, or None."""
    for window in app:
        if window is None or window.name == "Kalkulator KAMT" or not desktop.showing(window):
            continue
        return window.name, [label.name for label in desktop.find_all(window, pyatspi.ROLE_LABEL)
                             if label.name]
    return None


def focused_button(app):
    """The name of the button that has the keyboard focus in an active window, or None."""
    for window in app:
        if window is None or not window.getState().contains(pyatspi.STATE_ACTIVE):
            continue
        for button in desktop.find_all(window, pyatspi.ROLE_PUSH_BUTTON):
            if button.getState().contains(pyatspi.STATE_FOCUSED):
                return button.name
    return None


def selected(window):
    """The names of the list's selected items, as a screen reader tells them."""
    return [entry.name for entry in desktop.find_all(window, pyatspi.ROLE_LIST_ITEM)
            if entry.getState().contains(pyatspi.STATE_SELECTED)]


def run(kit):
    program = desktop.start(os.path.join(kit, "NormyKAMT"),
                            desktop.program_environment("pl_PL.UTF-8"))
    app = desktop.application("NormyKAMT")
    window = wait_until("the window 'Kalkulator KAMT'",
                        lambda: desktop.find(app, pyatspi.ROLE_FILLER, "Kalkulator KAMT"),
                        lambda w: w is not None)
    edit = wait_until("the result edit, focused", lambda: desktop.find(window, pyatspi.ROLE_TEXT),
                      lambda e: e is not None and e.getState().contains(pyatspi.STATE_FOCUSED))

    def item(name, role):
        found = desktop.find(window, role, name)
        check(found is not None, f"a {pyatspi.Role(role)} named {name!r}", "none")
        return found

    test, group = 0, 0
    for typed, want_test, want_group, expected in CASES:
        # The edit has the focus with its text selected (after start and after each box), so
        # typing replaces the last result.
        desktop.type_text(typed)
        wait_until(f"the edit to hold {typed!r}", lambda: desktop.text(edit), lambda t: t == typed,
                   timeout=5)
        key("Tab")  # the test list
        steps = want_test - test
        if steps:
            key(*(["Down"] * steps if steps > 0 else ["Up"] * -steps))
        key("Tab")  # the checked age group; the arrows move the check
        steps = want_group - group
        if steps:
            key(*(["Down"] * steps if steps > 0 else ["Up"] * -steps))
        test, group = want_test, want_group

        wait_until(f"{TESTS[test]!r} alone selected in the list", lambda: selected(window),
                   lambda names: names == [TESTS[test]], timeout=5)
        radio = item(GROUPS[group], pyatspi.ROLE_RADIO_BUTTON)
        wait_until(f"{GROUPS[group]!r} checked", lambda: radio.getState().contains(
            pyatspi.STATE_CHECKED), timeout=5)

        key("alt+p")
        caption, shown = wait_until("an information box", lambda: box(app),
                                    lambda read: read is not None, timeout=5)
        if (caption, shown) != ("Information", [expected]):
            raise Failure(f"after {typed!r} with {TESTS[test]!r} and {GROUPS[group]!r}, a box "
                          f"'Information' reading {expected!r}\n  read {caption!r}: {shown!r}")
        # The window manager hands the new box the keyboard a moment after it appears.
        wait_until("the box's OK button to have the focus", lambda: focused_button(app),
                   lambda name: name == "OK", timeout=5)
        key("Return")  # OK closes the box; the edit takes the focus back
        wait_until("the box to close", lambda: box(app), lambda read: read is None, timeout=5)
        wait_until("the edit focused again", lambda: edit.getState().contains(
            pyatspi.STATE_FOCUSED), timeout=5)

    key("alt+z")  # "&Zakończ"
    status = desktop.wait_exit(program)
    check(status == 0, "the program to end with status 0 after Alt+Z", status)


if __name__ == "__main__":
    sys.exit(desktop.main("norms-calculator", lambda: run(sys.argv[1])))
