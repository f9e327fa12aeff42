#include "SystemParts.h"

#include "DirectDisplay.h"
#include "HandledKeyTiming.h"
#include "PaintedPresentation.h"
#include "WaylandDisplay.h"
#include "WaylandKeyTiming.h"
#include "WaylandPresentation.h"
#include "X11DrawnPresentation.h"
#include "X11FramePresentation.h"
#include "X11KeyTiming.h"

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

} // namespace

SystemParts pickSystemParts(QWidget& window, Onset onset)
{
    if (WaylandDisplay::isWayland())
        return waylandParts(window);
    if (std::optional<SystemParts> x11 = x11Parts(window, onset))
        return std::move(*x11);
    return { std::make_unique<PaintedPresentation>(), std::make_unique<HandledKeyTiming>() };
}
