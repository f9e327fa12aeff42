/*
 * Passes the key event's own timestamp to the shared display for conversion to the monotonic
 * clock; the handling time goes unread.
 */
#include "wayland/WaylandKeyTiming.h"

#include "wayland/WaylandDisplay.h"

#include <QKeyEvent>

WaylandKeyTiming::WaylandKeyTiming(std::shared_ptr<WaylandDisplay> display)
    : m_display(std::move(display))
{ }

KeyTiming::Moment WaylandKeyTiming::keyMoment(const QKeyEvent& event, quint64)
{
    return { m_display->keyMoment(quint32(event.timestamp())), QStringLiteral("compositor stamp") };
}
