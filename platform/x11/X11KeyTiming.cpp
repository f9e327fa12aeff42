/*
 * Dates a key event by the arrival that the shared DirectDisplay holds for it, or by the caller's
 * time where none was seen.
 */
#include "x11/X11KeyTiming.h"

#include "desktop/TimingTrace.h"
#include "x11/DirectDisplay.h"

X11KeyTiming::X11KeyTiming(std::shared_ptr<DirectDisplay> display)
    : m_display(std::move(display))
{ }

KeyTiming::Moment X11KeyTiming::keyMoment(const QKeyEvent& event, quint64 now)
{
    // Polled first, so that a press still waiting on the connection can be matched by take().
    m_display->poll(now);
    const KeyArrivals::Match found = m_display->take(event);
    switch (found.kind) {
    case KeyArrivals::Match::Arrived:
        return { found.arrival.moment, QStringLiteral("arrival ") + traceMs(found.arrival.moment) };
    case KeyArrivals::Match::Taken:
        return { std::nullopt, QStringLiteral("its press already taken") };
    case KeyArrivals::Match::Unseen:
        break;
    }
    return { now, QStringLiteral("arrival none") };
}

int X11KeyTiming::socket() const
{
    return m_display->socket();
}

void X11KeyTiming::poll(quint64 now)
{
    m_display->poll(now);
}
