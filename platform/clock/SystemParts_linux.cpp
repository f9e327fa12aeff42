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

#include <QGuiApplication>

namespace {

// The desktop's own name, as the session announces it.
QString sessionName(const QString& kind)
{
    const QString current = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return current.isEmpty() ? kind : kind + QStringLiteral(" (") + current + QStringLiteral(")");
}

Desktop x11Desktop(const DirectDisplay& display)
{
    // Qt's X11 client under a Wayland session talks to XWayland, which hands every frame to the
    // compositor.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return { DesktopKind::XWayland, sessionName(QStringLiteral("XWayland")) };
    if (display.compositorRunning())
        return { DesktopKind::X11Composited,
            sessionName(QStringLiteral("X11 z kompozytorem okien")) };
    return { DesktopKind::X11, sessionName(QStringLiteral("X11 bez kompozytora")) };
}

// On X11 (XWayland included) squares and keys on a connection of the clock's own: presented
// for a frame where the server can, else drawn; keys from their raw arrival.
std::optional<SystemParts> x11Parts(QWidget& window, Onset onset)
{
    auto display = std::make_shared<DirectDisplay>();
    if (!display->attach(window))
        return std::nullopt;
    SystemParts parts;
    parts.desktop = x11Desktop(*display);
    parts.keys = std::make_unique<X11KeyTiming>(display);
    const PixelFormat format = PixelFormat::of(display->connection(), display->visual());
    if (onset == Onset::Frame) {
        parts.presentation = X11FramePresentation::make(display, format);
        if (!parts.presentation)
            parts.refused.push_back({ QStringLiteral("X11 Present: czas klatki"),
                QStringLiteral("serwer X nie ma rozszerzenia Present") });
    }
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
    parts.desktop = { DesktopKind::Wayland, sessionName(QStringLiteral("Wayland")) };
    parts.keys = std::make_unique<WaylandKeyTiming>(display);
    if (display->attached()) {
        parts.presentation = std::make_unique<WaylandPresentation>(display);
    } else {
        parts.presentation = std::make_unique<PaintedPresentation>();
        parts.refused.push_back({ QStringLiteral("Wayland presentation-time: czas klatki"),
            QStringLiteral("kompozytor nie ma protokołu presentation-time") });
    }
    return parts;
}

SystemParts systemParts(QWidget& window, Onset onset)
{
    if (WaylandDisplay::isWayland())
        return waylandParts(window);
    if (std::optional<SystemParts> x11 = x11Parts(window, onset))
        return std::move(*x11);
    SystemParts parts { std::make_unique<PaintedPresentation>(),
        std::make_unique<HandledKeyTiming>(), {}, {}, {} };
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        parts.desktop = { DesktopKind::X11, sessionName(QStringLiteral("X11")) };
        parts.refused.push_back({ QStringLiteral("X11: własne połączenie z XInput 2"),
            QStringLiteral("serwer X nie ma XInput 2 albo nie przyjął połączenia") });
    } else {
        parts.desktop = { DesktopKind::Other, QGuiApplication::platformName() };
    }
    return parts;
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
