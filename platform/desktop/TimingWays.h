#pragma once

#include <QString>
#include <optional>
#include <vector>

// What the ways of timing the test screen say of themselves, for the timing check's report: so
// that the check names what the clock really picked for the window, not a guess of its own.

// One way of timing squares or keys by its name; `exact`: its moments are the display frame's
// start (a square) or the key's arrival (a key), not the moment the program got round to it.
struct TimingWay
{
    QString name;
    bool exact = false;
};

// A better way this system did not give, and why, in the words the report shows.
struct RefusedWay
{
    QString name;
    QString why;
};

// The desktop the window is shown on, as far as timing goes: a compositor between the window and
// the screen may show a square a frame after it was drawn.
enum class DesktopKind {
    X11, // an X server without a compositing window manager
    X11Composited,
    XWayland, // X11 clients of a Wayland compositor
    Wayland,
    Windows,
    Other, // no window system the clock knows (e.g. Qt's offscreen platform)
};

struct Desktop
{
    DesktopKind kind = DesktopKind::Other;
    QString name;
};

// Everything the clock picked for a window, and what it was refused on the way there.
struct TimingWays
{
    TimingWay onset;
    TimingWay keys;
    std::vector<RefusedWay> refused;
    Desktop desktop;
    // Squares so far timed by a coarser fallback than `onset` names (Presentation::fallbacks()).
    int onsetFallbacks = 0;
};
