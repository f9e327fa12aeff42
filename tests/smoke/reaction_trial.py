"""KAMT_Odruch as an examiner runs it: the trial of the simple reaction test from the menus, five
squares answered with the space bar, the report read back as a screen reader reads it, and Esc
out of the report, the sub-menu and the program.

Usage: reaction_trial.py KIT_FOLDER LANG [--scale N]
The first square is checked on the screen's pixels: one filled white square of the size and
place the screen's size in device pixels gives, and no other white pixel. With --scale the
program runs at QT_SCALE_FACTOR=N.

Through XWayland the X server's pixels change a frame or so before the compositor shows them:
there the square is on the screen from the first frame the compositor presented after the last
reading of the pixels that did not find it (the Present extension's completions on the
program's window, watched on the scenario's own connection).
"""

import argparse
import os
import re
import sys
import time

import pyatspi

import desktop
from desktop import Failure, check, key, wait_until
from reaction_menu import MAIN_MENU

# Only the trial's section is read. The first square follows the start prompt at once; each
# other one a second after the last was erased, so that the scenario sees the black between
# them and knows that the square it sees is the new one (a square that followed at once could
# not be told from the last one still standing).
DANE = "DaneReakcjaProstaProba:\nDATA 0, 1, 1, 1, 1\n"
SIGNALS = 5
SIMPLE_MENU = ("Reakcja prosta\n\n1 Test właściwy - 11 imp. (max 12)\n2 Test próbny   -  5 imp.\n"
               "3 Zmiana liczby sygnałów\n \nWybierz numer ... lub [Esc] ")
# How long after seeing a square the answer is pressed. Every recorded time is at least as long
# as the answer really came after the square was on the screen, measured on the scenario's own
# clock (the monotonic one, as the program's): on the screen once the pixels read white (through
# XWayland: once the compositor presented them), pressed before the key was sent, so that a late
# reading on a busy machine only makes that lower. Less 1 ms only: the program reads whole
# milliseconds.
ANSWER_AFTER = 0.06
READING_MS = 1


def separator_of(lang):
    return {"pl_PL.UTF-8": ",", "en_US.UTF-8": "."}[lang]


def report_lines(separator):
    """(pattern, how to say it) for each line of the trial's report."""
    number = "0" + re.escape(separator) + r"\d{1,3}"
    lines = [re.escape(s) for s in
             ("REAKCJA PROSTA - wyniki", "", f"Sygnałów: ({SIGNALS})", "", "Kolejne czasy:")]
    lines += [rf"{i} >{number}" for i in range(1, SIGNALS + 1)]
    lines += ["", rf"Średnia <min,max> {number}", "", rf"Średnia \(min,max\) {number}"]
    return lines


def milliseconds(field, separator):
    whole, _, fraction = field.partition(separator)
    return int(whole) * 1000 + int((fraction + "000")[:3])


def check_report(report, separator, answers, moments):
    """answers: per signal, when the square was on the screen and when its answer was pressed
    (s); moments: how they were found, for the messages."""
    lines = report.split("\n")
    patterns = report_lines(separator)
    wrong = [f"line {n + 1}: expected /{p}/, read {line!r}"
             for n, (p, line) in enumerate(zip(patterns, lines)) if not re.fullmatch(p, line)]
    if len(lines) != len(patterns):
        wrong.append(f"expected {len(patterns)} lines, read {len(lines)}")
    if wrong:
        raise Failure("the report's lines as shown:\n    " + "\n    ".join(wrong)
                      + "\n  the whole report read:\n    " + "\n    ".join(map(repr, lines)))

    times = [milliseconds(line.split(">")[1], separator) for line in lines[5:5 + SIGNALS]]
    mean = milliseconds(lines[6 + SIGNALS].rsplit(" ", 1)[1], separator)
    trimmed = milliseconds(lines[8 + SIGNALS].rsplit(" ", 1)[1], separator)
    after = [(pressed - shown) * 1000 for shown, pressed in answers]
    check(all(t >= a - READING_MS for t, a in zip(times, after)),
          "every time at least the time the answer came after the square was on the screen, "
          f"less {READING_MS} ms: " + ", ".join(f"{a:.1f}" for a in after) + " ms",
          f"{times} ms\n  {moments}")
    check(mean == sum(times) // SIGNALS, f"the mean {sum(times) // SIGNALS} ms of {times}",
          f"{mean} ms")
    inner = (sum(times) - max(times) - min(times)) // (SIGNALS - 2)
    check(trimmed == inner, f"the mean without extremes {inner} ms of {times}", f"{trimmed} ms")
    print("the report as read from the window:\n    " + "\n    ".join(lines))
    print(moments)


def describe_white(rows):
    """The white pixels as runs of rows that have the same span: 'y 308-459: x 436-587'."""
    runs = []
    for y, first, last, count in rows:
        solid = count == last - first + 1
        if runs and runs[-1][1] == y - 1 and runs[-1][2:] == [first, last, solid]:
            runs[-1][1] = y
        else:
            runs.append([y, y, first, last, solid])
    return "; ".join(f"y {a}-{b}: x {f}-{l}{'' if s else ' (with gaps)'}"
                     for a, b, f, l, s in runs) or "none"


def check_single_square():
    image = desktop.grab()
    width, height = image.width, image.height
    half = height // 10
    x0, y0 = width // 2 - half, height // 2 - half
    x1, y1 = x0 + 2 * half - 1, y0 + 2 * half - 1
    rows = desktop.white_rows(image)
    expected = [(y, x0, x1, 2 * half) for y in range(y0, y1 + 1)]
    if rows != expected:
        path = desktop.output_path("square.png")
        image.save_png(path)
        raise Failure(
            f"one white square x {x0}-{x1}, y {y0}-{y1} ({2 * half} x {2 * half} device pixels "
            f"on a {width} x {height} screen) and no other white pixel\n"
            f"  read white pixels: {describe_white(rows)}\n  screen: {path}")


def wait_pixel(what, point, white, unchanged, timeout):
    """Reads the pixel until it is white (or not); returns when the last reading that found it
    otherwise was asked for (else `unchanged`), and when the one that found it was asked for
    and answered."""
    deadline = time.monotonic() + timeout
    while True:
        asked = time.monotonic()
        if desktop.is_white(*point) == white:
            return unchanged, asked, time.monotonic()
        unchanged = asked
        if asked > deadline:
            raise Failure(f"expected {what} within {timeout:g} s\n  read: it was not")
        time.sleep(0.002)


def describe_moments(rows, presented):
    heading = ("squares read white, presented by the compositor and answers pressed"
               if presented else "squares read white and answers pressed")
    return (heading + " (monotonic clock, ms): "
            + ", ".join("/".join(f"{moment * 1000:.3f}" for moment in row) for row in rows))


def run(kit, lang, scale):
    separator = separator_of(lang)
    folder = desktop.kit_copy(kit, DANE)
    extra = {"QT_SCALE_FACTOR": scale} if scale else {}
    program = desktop.start(os.path.join(folder, "KAMT_Odruch"),
                            desktop.program_environment(lang, **extra))
    app = desktop.application("KAMT_Odruch")

    def memo():
        return desktop.text(desktop.find(app, pyatspi.ROLE_TEXT, showing=True))

    def wait_memo(what, shown):
        return wait_until(f"the memo to show {what}: {shown!r}", memo,
                          lambda text: text == shown, timeout=10)

    wait_memo("the main menu", MAIN_MENU)
    composited = bool(os.environ.get("WAYLAND_DISPLAY"))
    if composited:
        desktop.read_screen_from("KAMT_Odruch")
        desktop.watch_presents()
    key("1")
    wait_memo("the simple reaction menu", SIMPLE_MENU)
    key("2")
    wait_until("the start prompt", memo, lambda text: text.strip() == "Start -> dowolny klawisz")
    # No square is shown before the key that starts the trial.
    unchanged = key("space")

    width, height = desktop.screen_size()
    centre = (width // 2, height // 2)
    answers = []
    rows = []
    for signal in range(1, SIGNALS + 1):
        unchanged, _, seen = wait_pixel(f"signal {signal}'s white square at the screen's centre",
                                        centre, True, unchanged, timeout=10)
        shown = seen
        if composited:
            shown = desktop.presented_after(unchanged, f"signal {signal}'s square presented")
        if signal == 1:
            time.sleep(0.05)  # whatever else draws has drawn by then
            check_single_square()
        time.sleep(ANSWER_AFTER)
        pressed = key("space")
        answers.append((shown, pressed))
        rows.append((seen, shown, pressed) if composited else (seen, pressed))
        _, unchanged, _ = wait_pixel(f"signal {signal}'s square to be erased after the answer",
                                     centre, False, unchanged, timeout=5)

    report = wait_until("the report in the memo", memo,
                        lambda text: text.startswith("REAKCJA PROSTA"), timeout=10)
    check_report(report, separator, answers, describe_moments(rows, composited))

    key("Escape")
    wait_memo("the simple reaction menu after Esc", SIMPLE_MENU)
    key("Escape")
    wait_memo("the main menu after Esc", MAIN_MENU)
    key("Escape")
    status = desktop.wait_exit(program)
    check(status == 0, "the program to end with status 0 after Esc in the main menu", status)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kit")
    parser.add_argument("lang", choices=["pl_PL.UTF-8", "en_US.UTF-8"])
    parser.add_argument("--scale", type=int)
    args = parser.parse_args()
    name = f"reaction-{args.lang.split('.')[0]}" + (f"-scale{args.scale}" if args.scale else "")
    if desktop.display_name("xcb") == "xwayland":
        name += "-xwayland"
    return desktop.main(name, lambda: run(args.kit, args.lang, args.scale))


if __name__ == "__main__":
    sys.exit(main())
