"""What a smoke scenario needs from the desktop that session.sh starts: the programs as their own
processes, key presses through the X server (XTest, as a keyboard does), what the windows show
read through AT-SPI (as a screen reader reads it), and the screen's pixels.

A failed check raises Failure with what was expected and what was read; main() reports it,
saves the screen to the output folder and ends every program the scenario started.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

import pyatspi
from Xlib import XK, X
from Xlib import display as xdisplay
from Xlib.ext import xtest

import xpresent


class Failure(Exception):
    pass


def check(condition, expected, read):
    if not condition:
        raise Failure(f"expected {expected}\n  read {read}")


def wait_until(what, read, accept=bool, timeout=10.0, interval=0.05):
    """Reads until accept(reading) holds and returns that reading. An error while reading (a
    window not there yet, an application still starting) is a reading that is not accepted."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            reading = read()
            if accept(reading):
                return reading
        except Exception as error:  # noqa: BLE001 - AT-SPI and X raise many kinds
            reading = f"<{type(error).__name__}: {error}>"
        if time.monotonic() > deadline:
            raise Failure(f"expected {what} within {timeout:g} s\n  last read {reading!r}")
        time.sleep(interval)


# --- Programs ------------------------------------------------------------------------------

_started = []


def program_environment(lang, platform="xcb", **extra):
    """The environment of a user's desktop session with the given locale: LANG only, as a
    desktop sets it, with no LC_* or LANGUAGE override; accessibility on."""
    env = {k: v for k, v in os.environ.items()
           if not (k.startswith("LC_") or k in ("LANG", "LANGUAGE", "QT_SCALE_FACTOR"))}
    for key in ("QT_QPA_PLATFORM", "QT_FONT_DPI", "ASAN_OPTIONS", "LSAN_OPTIONS"):
        env.pop(key, None)
    env["LANG"] = lang
    env["QT_QPA_PLATFORM"] = platform
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env.update({k: str(v) for k, v in extra.items()})
    return env


_logs = []


def display_name(platform):
    """How a program on this Qt platform meets the session: x11, wayland or xwayland."""
    if platform == "wayland":
        return "wayland"
    return "xwayland" if os.environ.get("WAYLAND_DISPLAY") else "x11"


def start(path, env, cwd=None, args=()):
    """Starts a program (with its command line's arguments); what it prints goes to a log beside
    the screenshots, shown on failure."""
    log = output_path(os.path.basename(path) + ".log")
    with open(log, "wb") as out:
        process = subprocess.Popen([path, *args], env=env, cwd=cwd or os.path.dirname(path),
                                   stdout=out, stderr=subprocess.STDOUT)
    _started.append(process)
    _logs.append(log)
    return process


def adopt(pid):
    """A program started by one of ours (detached) is ended with ours."""
    _started.append((pid, os.path.realpath(f"/proc/{pid}/exe")))


def wait_exit(process, timeout=10.0):
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"expected {process.args[0]} to end within {timeout:g} s\n"
                      "  read: it is still running") from None


def end_all():
    for entry in _started:
        if isinstance(entry, tuple):
            pid, program = entry
            # Only while the number still belongs to that program.
            if os.path.realpath(f"/proc/{pid}/exe") == program:
                os.kill(pid, signal.SIGKILL)
        elif entry.poll() is None:
            entry.kill()
            entry.wait()


def kit_copy(kit, dane=None):
    """A private copy of the kit folder, optionally with a dane.txt of the scenario's own."""
    folder = tempfile.mkdtemp(prefix="kamt-kit.")
    copy = os.path.join(folder, "kit")
    shutil.copytree(kit, copy, ignore=shutil.ignore_patterns("Film"))
    if dane is not None:
        with open(os.path.join(copy, "dane.txt"), "w", encoding="utf-8") as f:
            f.write(dane)
    return copy


# --- Keys ----------------------------------------------------------------------------------

_display = None


def _connection():
    """The scenario's own X connection, for its keys and for reading the screen."""
    global _display
    if _display is None:
        _display = xdisplay.Display()
    return _display


def key(*names):
    """Presses keys into the focused window through the X server's XTest extension, as a
    keyboard does: X key names, a chord joined by "+" (e.g. "space", "Escape", "alt+p").
    Straight from this process rather than through xdotool, whose start-up alone takes tens of
    milliseconds on a busy machine and would stand in every recorded reaction time.
    Returns the moment (time.monotonic()) just before the first press was sent: the server
    takes it in no earlier."""
    display = _connection()
    sent = None
    for name in names:
        codes = []
        for part in name.split("+"):
            part = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}.get(part, part)
            code = display.keysym_to_keycode(XK.string_to_keysym(part))
            if not code:
                raise Failure(f"a key for {part!r} on the X server's keyboard\n  read none")
            codes.append(code)
        if sent is None:
            sent = time.monotonic()
        for code in codes:
            xtest.fake_input(display, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(display, X.KeyRelease, code)
        display.sync()
        time.sleep(0.03)
    return sent


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


# --- AT-SPI --------------------------------------------------------------------------------

def application(name, timeout=10.0):
    def read():
        desktop = pyatspi.Registry.getDesktop(0)
        names = []
        for app in desktop:
            if app is None:
                continue
            if app.name == name:
                return app
            names.append(app.name)
        return f"applications on the bus: {names}"
    return wait_until(f"application {name!r} on the accessibility bus", read,
                      lambda r: not isinstance(r, str), timeout)


def find(root, role, name=None, showing=False):
    """The first accessible under root (depth first) of the role, with the name if given."""
    def matches(acc):
        if acc is None or acc.getRole() != role:
            return False
        if name is not None and acc.name != name:
            return False
        return not showing or acc.getState().contains(pyatspi.STATE_SHOWING)
    return pyatspi.findDescendant(root, matches)


def find_all(root, role):
    return pyatspi.findAllDescendants(root, lambda acc: acc is not None and acc.getRole() == role)


def text(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def press(acc):
    """Does an accessible's first action (a button's press), as a screen reader's user can."""
    acc.queryAction().doAction(0)


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


# --- The screen ----------------------------------------------------------------------------

def _root():
    return _connection().screen().root


_surface = None


def _drawable():
    """Where the screen's pixels are read: the root window, or the window chosen by
    read_screen_from."""
    return _surface or _root()


def read_screen_from(window_name):
    """Reads the pixels from the shown X window of that name that is as large as the screen.
    Through XWayland the root window holds no picture (Weston composes the windows), so a
    full-screen window is the screen there."""
    width, height = screen_size()
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{window_name}$"],
                           capture_output=True, text=True).stdout.split()
    sizes = []
    for number in found:
        window = _connection().create_resource_object("window", int(number))
        geometry = window.get_geometry()
        sizes.append((geometry.width, geometry.height))
        if sizes[-1] == (width, height):
            global _surface
            _surface = window
            return
    raise Failure(f"a shown window {window_name!r} of {width} x {height}\n  read sizes {sizes}")


_present_opcode = None
_presented = []


def watch_presents():
    """From now on notes when each present into the window read_screen_from chose was shown,
    as the X server reports it to the presenting program: through XWayland the frame the
    compositor presented (on Weston 14 a frame or so after the X server's pixels changed)."""
    global _present_opcode
    _present_opcode = xpresent.watch_completions(_connection(), _drawable())
    if _present_opcode is None:
        raise Failure("the X server's Present extension\n  read: the server has none")


def presented_after(moment, what, timeout=1.0):
    """The moment (time.monotonic()) of the first present into the watched window shown after
    the given moment: the frame that first held what changed after a reading at that moment."""
    display = _connection()
    deadline = time.monotonic() + timeout
    while True:
        while display.pending_events():
            done = xpresent.completion(display.next_event(), _present_opcode)
            if done:
                _presented.append(done[1] / 1e6)
        later = [shown for shown in _presented if shown > moment]
        if later:
            return min(later)
        if time.monotonic() > deadline:
            raise Failure(f"{what}: a present shown after {moment * 1000:.3f} ms within "
                          f"{timeout:g} s\n  read presents shown at (ms): "
                          + (", ".join(f"{p * 1000:.3f}" for p in _presented) or "none"))
        time.sleep(0.001)


def screen_size():
    geometry = _root().get_geometry()
    return geometry.width, geometry.height


class Image:
    """A rectangle of the screen as the X server gives it: 4 bytes a pixel, blue, green, red,
    then a padding byte."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def row(self, y):
        return self.data[y * self.width * 4:(y + 1) * self.width * 4]

    def save_png(self, path):
        raw = bytearray()
        for y in range(self.height):
            row = self.row(y)
            raw.append(0)
            pixels = bytearray(self.width * 3)
            pixels[0::3] = row[2::4]
            pixels[1::3] = row[1::4]
            pixels[2::3] = row[0::4]
            raw += pixels

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))


def grab(x=0, y=0, width=None, height=None):
    root = _drawable()
    if width is None:
        width, height = screen_size()
    # In strips: python-xlib takes in one large reply many times slower than a few small ones
    # (a whole 1024 x 768 screen: about 0.2 s, and more on a busy machine, against 0.02 s).
    # Only the 24 colour planes: the padding byte of each 32-bit pixel then reads 0, so a white
    # pixel is exactly ff ff ff 00 in memory and can only match at a pixel's start.
    strip = max(1, 65536 // width)
    data = bytearray()
    for top in range(y, y + height, strip):
        rows = min(strip, y + height - top)
        data += root.get_image(x, top, width, rows, X.ZPixmap, 0x00FFFFFF).data
    return Image(width, height, bytes(data))


WHITE = b"\xff\xff\xff\x00"


def is_white(x, y):
    return grab(x, y, 1, 1).data[:4] == WHITE


def white_rows(image):
    """Per row with any white pixel: (y, first x, last x, count of white pixels)."""
    rows = []
    for y in range(image.height):
        row = image.row(y)
        first = row.find(WHITE)
        if first < 0:
            continue
        rows.append((y, first // 4, row.rfind(WHITE) // 4, row.count(WHITE)))
    return rows


# --- Running a scenario --------------------------------------------------------------------

def output_folder():
    folder = os.environ.get("KAMT_SMOKE_OUT", os.path.join(tempfile.gettempdir(), "kamt-smoke"))
    os.makedirs(folder, exist_ok=True)
    return folder


def output_path(what):
    """A file in this scenario's own folder of the output folder."""
    folder = os.path.join(output_folder(), _scenario)
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, what)


def save_screen(what):
    path = output_path(what + ".png")
    try:
        if os.environ.get("WAYLAND_DISPLAY"):
            _weston_screenshot(path)
        else:
            grab().save_png(path)
        return path
    except Exception as error:  # noqa: BLE001 - the report matters more than the picture
        return f"(no screenshot: {error})"


def _weston_screenshot(path):
    """Weston's own screenshot of its output (session.sh lets any client take one)."""
    folder = tempfile.mkdtemp(prefix="kamt-shot.")
    try:
        subprocess.run(["weston-screenshooter"], cwd=folder, check=True, timeout=10,
                       capture_output=True)
        shots = [f for f in os.listdir(folder) if f.endswith(".png")]
        if not shots:
            raise RuntimeError("weston-screenshooter wrote no picture")
        shutil.move(os.path.join(folder, shots[0]), path)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


_scenario = "smoke"


def _print_logs():
    for log in _logs:
        with open(log, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()[-15:]
        if lines:
            print(f"  {log} ends:\n    " + "\n    ".join(lines), file=sys.stderr)


def main(name, scenario):
    """Runs scenario(); on a failed check prints it with a screenshot's path and the programs'
    output, and exits 1."""
    global _scenario
    _scenario = name
    started = time.monotonic()
    # A screenshot left by an earlier failure must not pass for this run's.
    shutil.rmtree(os.path.join(output_folder(), name), ignore_errors=True)
    # The session's time limit (SIGTERM) fails the run like any check: reported with the
    # screen, and the programs ended.
    def limit_reached(*_):
        raise Failure("the scenario to end within the session's time limit\n  read: it did not")
    signal.signal(signal.SIGTERM, limit_reached)
    try:
        scenario()
    except Failure as failure:
        shot = save_screen("failure")
        print(f"FAIL {name}: {failure}\n  screen: {shot}", file=sys.stderr)
        _print_logs()
        return 1
    except Exception:  # noqa: BLE001 - an unexpected error fails the run with its trace
        shot = save_screen("failure")
        traceback.print_exc()
        print(f"FAIL {name}: unexpected error\n  screen: {shot}", file=sys.stderr)
        _print_logs()
        return 1
    finally:
        end_all()
    print(f"PASS {name} ({time.monotonic() - started:.1f} s)")
    return 0
