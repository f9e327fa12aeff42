#pragma once

#include <QDateTime>
#include <optional>

// The seam through which the programs see time and receive input. The program runs on
// SystemClock; a test runs on a scripted timeline of keys and clock readings, which makes every
// recorded time exact and reproducible.
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start, truncated to 32 bits: differences are taken
    // modulo 2^32.
    virtual quint32 tickCount() = 0;

    // The local wall-clock date and time, to the millisecond.
    virtual QDateTime now() = 0;

    // Handles every pending window event once and returns at once.
    virtual void processEvents() = 0;

    // Blocks until at least one window event has been handled, or until the tick counter has
    // reached `deadline` (a tickCount() value), whichever comes first.
    virtual void waitForEvents(std::optional<quint32> deadline = std::nullopt) = 0;
};
