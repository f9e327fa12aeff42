"""KAMT_Odruch as an examiner runs it: the trial of the simple reaction test from the menus, five
squares answered with the space bar, the report read back as a screen reader reads it, and Esc
out of the report, the sub-menu and the program.

Usage: reaction_trial.py KIT_FOLDER LANG [--scale N]
The first square is checked on the screen's pixels: one filled white square of the size and
place the screen's size in device pixels gives, and no other white pixel. With --scale the
program runs at QT_SCALE_FACTOR=N.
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

# Squares without delays keep the run short; only the trial's section is read.
DANE = "DaneReakcjaProstaProba:\nDATA 0, 0, 0, 0, 0\n"
SIGNALS = 5
SIMPLE_MENU = ("Reakcja prosta\n\n1 Test właściwy - 11 imp. (max 12)\n2 Test próbny   -  5 imp.\n"
               "3 Zmiana liczby sygnałów\n \nWybierz numer ... lub [Esc] ")
# How long after the square reached the screen the answer is pressed (seen in the X server's
# pixels; through XWayland, the frame in which the compositor presented it): every recorded time
# is at least this, less what the clock may miss on a busy machine (one run on two shared cores
# recorded 56 ms).
ANSWER_AFTER = 0.06
CLOCK_SLACK_MS = 10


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


def check_report(report, separator):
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
    least = ANSWER_AFTER * 1000 - CLOCK_SLACK_MS
    check(all(t >= least for t in times),
          f"every time at least {least:.0f} ms (the answer came {ANSWER_AFTER * 1000:.0f} ms "
          "after the square was seen)",
          f"{times} ms")
    check(mean == sum(times) // SIGNALS, f"the mean {sum(times) // SIGNALS} ms of {times}",
          f"{mean} ms")
    inner = (sum(times) - max(times) - min(times)) // (SIGNALS - 2)
    check(trimmed == inner, f"the mean without extremes {inner} ms of {times}", f"{trimmed} ms")
    print("the report as read from the window:\n    " + "\n    ".join(lines))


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
    # Through XWayland the X server's pixels change about a frame before the compositor shows
    # them; the square is on the screen in the frame the compositor presented it in.
    composited = bool(os.environ.get("WAYLAND_DISPLAY"))
    if composited:
        desktop.read_screen_from("KAMT_Odruch")
    drawing = desktop.Drawing(presents=composited)
    key("1")
    wait_memo("the simple reaction menu", SIMPLE_MENU)
    key("2")
    wait_until("the start prompt", memo, lambda text: text.strip() == "Start -> dowolny klawisz")
    drawing.forget()
    pressed = time.monotonic()
    key("space")

    width, height = desktop.screen_size()
    centre = (width // 2, height // 2)
    for signal in range(1, SIGNALS + 1):
        wait_until(f"signal {signal}'s white square at the screen's centre",
                   lambda: desktop.is_white(*centre), timeout=10, interval=0.002)
        if composited:
            shown, heard = drawing.presented(
                *centre, f"signal {signal}'s square to be presented by the compositor")
            check(pressed <= shown <= heard,
                  f"signal {signal}'s square presented after the key that called it "
                  f"({pressed:.4f} s) and before its completion was heard ({heard:.4f} s)",
                  f"{shown:.4f} s")
        else:
            shown = time.monotonic()
        if signal == 1:
            time.sleep(0.05)  # whatever else draws has drawn by then
            check_single_square()
        time.sleep(max(0.0, shown + ANSWER_AFTER - time.monotonic()))
        drawing.forget()
        pressed = time.monotonic()
        key("space")
        # Without a delay the next square follows the erased one within a millisecond, which
        # no read of the pixels would see: the erasing itself says that the answer was taken.
        drawing.wait_over(*centre, f"signal {signal}'s square to be erased after the answer")

    report = wait_until("the report in the memo", memo,
                        lambda text: text.startswith("REAKCJA PROSTA"), timeout=10)
    check_report(report, separator)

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
