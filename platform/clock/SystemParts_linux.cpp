#include "clock/SystemParts.h"

#include "desktop/HandledKeyTiming.h"
#include "desktop/PaintedPresentation.h"
#include "linux/RealtimePriority.h"
#include "wayland/WaylandDisplay.h"
#include "wayland/WaylandKeyTiming.h"
#include "wayland/WaylandPresentation.h"
#include "x11/DirectDisplay.h"
#include "x11/X11DrawnPresentation.h"
#include "x11/X11FramePresentation.h"
#include "x11/X11KeyTiming.h"

namespace {

// On X11 (XWayland included) squares and keys on a connection of the clock's own: presented
// for a frame where the server can, else drawn; keys from their raw arrival.
std::optional<SystemParts> x11Parts(QWidget& window, Onset onset)
{
    auto display = std::make_shared<DirectDisplay>();
    if (!display->attach(window))
        return std::nullopt;
    SystemParts parts;
    parts.keys = std::make_unique<X11KeyTiming>(display);
    const PixelFormat format = PixelFormat::of(display->connection(), display->visual());
    if (onset == Onset::Frame)
        parts.presentation = X11FramePresentation::make(display, format);
    if (!parts.presentation)
        parts.presentation = std::make_unique<X11DrawnPresentation>(display, format);
    return parts;
}

// On Wayland the window paints its squares, timed from the frame the compositor shows them in
// where it tells that; keys by the compositor's stamps.
SystemParts waylandParts(QWidget& window)
{
    auto display = std::make_shared<WaylandDisplay>();
    display->attach(window);
    SystemParts parts;
    parts.keys = std::make_unique<WaylandKeyTiming>(display);
    if (display->attached())
        parts.presentation = std::make_unique<WaylandPresentation>(display);
    else
        parts.presentation = std::make_unique<PaintedPresentation>();
    return parts;
}

SystemParts systemParts(QWidget& window, Onset onset)
{
    if (WaylandDisplay::isWayland())
        return waylandParts(window);
    if (std::optional<SystemParts> x11 = x11Parts(window, onset))
        return std::move(*x11);
    return { std::make_unique<PaintedPresentation>(), std::make_unique<HandledKeyTiming>(), {} };
}

} // namespace

// A key wait that sleeps on the key timing's own connection (X11's) may do so at real-time
// priority.
SystemParts pickSystemParts(QWidget& window, Onset onset)
{
    SystemParts parts = systemParts(window, onset);
    parts.raisePriority = [] { return std::make_unique<RealtimePriority>(); };
    return parts;
}
