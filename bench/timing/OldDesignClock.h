#pragma once

#include "desktop/Clock.h"

// The clock of the old design, for comparison: a tick counter that advances in steps of
// 15.625 ms, and waits that never block but spin on the event queue.
class OldDesignClock : public Clock
{
public:
    quint32 tickCount() override;
    QDateTime now() override;
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;
};
