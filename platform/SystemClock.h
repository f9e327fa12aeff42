#pragma once

#include "Clock.h"
#include "KeyArrivals.h"

// The real clock: the monotonic clock, and the Qt event loop.
class SystemClock : public Clock
{
public:
    // Key presses of `window` are then timed from when they reached the program rather than
    // from when Qt hands them over (see KeyArrivals); polling passes read them as they come.
    void watchKeys(QWidget& window) { m_keys.watch(window); }

    quint32 tickCount() override;
    quint64 microTicks() override;
    quint64 keyMoment(const QKeyEvent& event) override;
    QDateTime now() override;
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;

private:
    KeyArrivals m_keys;
};
