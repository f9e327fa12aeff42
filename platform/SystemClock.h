#pragma once

#include "Clock.h"

// The real clock: the monotonic clock, and the Qt event loop.
class SystemClock : public Clock
{
public:
    quint32 tickCount() override;
    quint64 microTicks() override;
    QDateTime now() override;
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;
};
