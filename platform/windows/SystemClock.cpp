#include "SystemClock.h"

#include "EventLoopWait.h"

#include <QCoreApplication>

#include <windows.h>

namespace {

// The performance counter is Windows's monotonic clock: it runs at a fixed frequency read once
// at start (typically 10 MHz), the same on every core, and never jumps with the wall clock.
quint64 counterFrequency()
{
    static const quint64 frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<quint64>(f.QuadPart);
    }();
    return frequency;
}

} // namespace

quint32 SystemClock::tickCount()
{
    return static_cast<quint32>(microTicks() / 1000);
}

quint64 SystemClock::microTicks()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const auto counts = static_cast<quint64>(now.QuadPart);
    const quint64 frequency = counterFrequency();
    // Whole seconds and the remainder apart, so that the product cannot overflow in any uptime.
    return counts / frequency * 1'000'000 + counts % frequency * 1'000'000 / frequency;
}

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

void SystemClock::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SystemClock::waitForEvents(std::optional<quint32> deadline)
{
    waitInEventLoop(deadline, tickCount());
}
