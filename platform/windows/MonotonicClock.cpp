#include "desktop/MonotonicClock.h"
#include "windows/PerformanceCounter.h"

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

quint64 performanceCounterMicros(qint64 counts)
{
    const auto value = static_cast<quint64>(counts);
    const quint64 frequency = counterFrequency();
    // Whole seconds and the remainder apart, so that the product cannot overflow in any uptime.
    return value / frequency * 1'000'000 + value % frequency * 1'000'000 / frequency;
}

quint64 monotonicMicros()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return performanceCounterMicros(now.QuadPart);
}
