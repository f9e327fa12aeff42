"""KAMT_Pomiar on a session's desktop: it measures, then shows its report over the test screen;
the report is read through AT-SPI and checked for the ways of timing this session gives and the
verdict they lead to, and saved with a screenshot beside the run's output. On X11 the optional
step follows: five squares answered with the space bar, their times then in the report, which "Zapisz…" then saves into a file. Esc ends
the program where the session takes keys from another client (X11, XWayland); on X11 it is
first pressed while the squares are still being presented. On native Wayland its
"Zamknij" button is pressed through AT-SPI.

Usage: timing_check.py KIT_FOLDER QT_PLATFORM ONSET_WAY KEY_WAY DESKTOP VERDICT
  ONSET_WAY, KEY_WAY, DESKTOP: the text the report's lines "Pomiar kwadratu: ",
  "Pomiar naciśnięcia: " and "Pulpit: " begin with; VERDICT: "dokładny" or "przybliżony",
  or "any" where it depends on what the machine grants (RealtimeKit, the load).
"""

import os
import sys
import time

import pyatspi

import desktop
from desktop import check, wait_until

HEADLINE = "Pomiar czasu na tym komputerze: "
SQUARES_ANSWERED = 5


def line(report, start):
    for text in report.splitlines():
        if text.startswith(start):
            return text[len(start):]
    return None


def answer_squares(app):
    """The optional step: the space bar starts it; each square (white in the middle of the
    screen) is answered with the space bar; the report then lists a time per square. On X11 alone, whose root window's pixels can be read.
    """
    width, height = desktop.screen_size()
    middle = (width // 2, height // 2)
    desktop.key("space")
    # The report (white behind its text) goes, and the screen waits black for the first square.
    wait_until("the report to make way for the squares", lambda: desktop.is_white(*middle),
               lambda white: not white, timeout=5)
    for square in range(SQUARES_ANSWERED):
        wait_until(f"square {square + 1} in the middle of the screen",
                   lambda: desktop.is_white(*middle), timeout=8)
        desktop.key("space")
        if square < SQUARES_ANSWERED - 1:
            wait_until(f"square {square + 1} to go after the space bar",
                       lambda: desktop.is_white(*middle), lambda white: not white, timeout=5)
    report = wait_until("the report with the times of the squares",
                        lambda: desktop.text(desktop.find(app, pyatspi.ROLE_TEXT, "Raport",
                                                          showing=True)),
                        lambda text: line(text, "Czasy reakcji na kwadrat: ") is not None)
    with open(desktop.output_path("report-answered.txt"), "w", encoding="utf-8") as f:
        f.write(report)
    times = line(report, "Czasy reakcji na kwadrat: ").split(", ")
    check(len(times) == SQUARES_ANSWERED and all(t.endswith(" ms") and t[:-3].isdigit()
                                                 for t in times),
          f"{SQUARES_ANSWERED} times in whole milliseconds", times)


def save_report(app):
    """"Zapisz…" asks for a file and writes the report into it, as shown."""
    shown = desktop.text(desktop.find(app, pyatspi.ROLE_TEXT, "Raport", showing=True))
    path = desktop.output_path("zapisany raport.txt")
    if os.path.exists(path):
        os.remove(path)
    desktop.press(desktop.find(app, pyatspi.ROLE_PUSH_BUTTON, "Zapisz…"))
    wait_until("the file dialog", lambda: desktop.find(app, pyatspi.ROLE_DIALOG, showing=True),
               timeout=5)
    # The dialog's file name field has the focus, the suggested name selected.
    time.sleep(0.5)
    desktop.type_text(path)
    desktop.key("Return")
    wait_until(f"the report saved as {path}", lambda: os.path.exists(path), timeout=5)
    with open(path, encoding="utf-8") as f:
        saved = f.read()
    check(saved == shown, "the saved file to hold the report as shown", saved)


def escape_while_measuring(kit, platform):
    """Esc ends the program while it is still presenting its squares."""
    program = desktop.start(os.path.join(kit, "KAMT_Pomiar"),
                            desktop.program_environment("pl_PL.UTF-8", platform=platform))
    app = desktop.application("KAMT_Pomiar")
    wait_until("the measuring screen", lambda: desktop.find(app, pyatspi.ROLE_FILLER,
                                                            "Sprawdzenie pomiaru czasu"))
    desktop.key("Escape")
    status = desktop.wait_exit(program)
    check(status == 0, "the program to end with status 0 after Esc while measuring", status)


def run(kit, platform, onset, keys, desk, verdict):
    if desktop.display_name(platform) == "x11":
        escape_while_measuring(kit, platform)
    program = desktop.start(os.path.join(kit, "KAMT_Pomiar"),
                            desktop.program_environment("pl_PL.UTF-8", platform=platform))
    app = desktop.application("KAMT_Pomiar")
    report = wait_until("the report after the measurement",
                        lambda: desktop.text(desktop.find(app, pyatspi.ROLE_TEXT, "Raport",
                                                          showing=True)),
                        lambda text: text.startswith(HEADLINE), timeout=40)
    with open(desktop.output_path("report.txt"), "w", encoding="utf-8") as f:
        f.write(report)
    desktop.save_screen("report")
    check((line(report, "Pomiar kwadratu: ") or "").startswith(onset),
          f"the square timed by {onset!r}", line(report, "Pomiar kwadratu: "))
    check((line(report, "Pomiar naciśnięcia: ") or "").startswith(keys),
          f"the key timed by {keys!r}", line(report, "Pomiar naciśnięcia: "))
    check((line(report, "Pulpit: ") or "").startswith(desk),
          f"the desktop {desk!r}", line(report, "Pulpit: "))
    headline = report.splitlines()[0]
    if verdict != "any":
        check(headline.startswith(HEADLINE + verdict), f"the verdict {verdict!r}", headline)
    # An approximate verdict says what to do for each reason; an exact one stands alone.
    exact = headline == HEADLINE + "dokładny do 1 ms"
    check(exact != ("Co zrobić:" in report), "what to do exactly where the verdict is approximate",
          report)
    # The frames were measured: a few hundred presents within the time limit.
    frames = line(report, "Klatki: ") or ""
    check(frames.split(" ")[0].isdigit() and int(frames.split(" ")[0]) >= 100,
          "at least 100 frames measured", frames)
    # Only an X server of its own lets the screen's pixels be read from its root window.
    if desktop.display_name(platform) == "x11":
        answer_squares(app)
        save_report(app)
    if platform == "wayland":
        desktop.press(desktop.find(app, pyatspi.ROLE_PUSH_BUTTON, "Zamknij"))
    else:
        desktop.key("Escape")
    status = desktop.wait_exit(program)
    check(status == 0, "the program to end with status 0", status)


if __name__ == "__main__":
    kit, platform, onset, keys, desk, verdict = sys.argv[1:7]
    sys.exit(desktop.main(f"timing-check-{desktop.display_name(platform)}",
                          lambda: run(kit, platform, onset, keys, desk, verdict)))
