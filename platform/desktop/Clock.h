#pragma once

#include <QDateTime>
#include <functional>
#include <optional>

class QColor;
class QKeyEvent;
class QRect;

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

    // Microseconds on the same clock as tickCount(), for timing a reaction finer than whole
    // ticks allow. A clock without a finer source counts in whole ticks.
    virtual quint64 microTicks() { return quint64(tickCount()) * 1000; }

    // The microTicks() moment at which the key press `event`, being handled now, reached the
    // program. A clock that cannot tell gives the moment it is handled. Nothing if the event is
    // no new key press: a second copy of one already handled, which must answer nothing.
    virtual std::optional<quint64> keyMoment(const QKeyEvent& event)
    {
        Q_UNUSED(event);
        return microTicks();
    }

    // Shows `area` of the program's window (in the screen's pixels, whatever the desktop's
    // scale) in `colour` and returns the microTicks() moment it was on the screen. `paint` has
    // the window paint the area itself, now; a clock with a finer way of showing it calls it as
    // well, so that the window's own picture of itself holds the square too. A clock that
    // cannot tell gives the moment the window has painted it.
    virtual quint64 showArea(
        const QRect& area, const QColor& colour, const std::function<void()>& paint)
    {
        Q_UNUSED(area);
        Q_UNUSED(colour);
        paint();
        return microTicks();
    }

    // The local wall-clock date and time, to the millisecond.
    virtual QDateTime now() = 0;

    // Handles every pending window event once and returns at once.
    virtual void processEvents() = 0;

    // Blocks until at least one window event has been handled, or until the tick counter has
    // reached `deadline` (a tickCount() value), whichever comes first.
    virtual void waitForEvents(std::optional<quint32> deadline = std::nullopt) = 0;

    // While a reaction is timed: handles the window events that have come in, in whichever way
    // notices a key press soonest; it may wait for one. The caller calls it again until its key
    // has come. A clock without a better way handles what is pending and returns.
    virtual void awaitKey() { processEvents(); }

    // Around the awaitKey() calls of one timed key wait (see TimedKeyWait): what the clock needs
    // for the whole wait (real-time priority) it takes at the start and gives back at the end.
    virtual void startTimedKeyWait() { }
    virtual void endTimedKeyWait() { }
};

// One timed key wait of `clock`, for as long as the object lives: ended on every way out of the
// wait, a close request's unwinding included, so nothing taken for it outlives it.
class TimedKeyWait
{
public:
    explicit TimedKeyWait(Clock& clock)
        : m_clock(clock)
    {
        m_clock.startTimedKeyWait();
    }
    ~TimedKeyWait() { m_clock.endTimedKeyWait(); }
    TimedKeyWait(const TimedKeyWait&) = delete;
    TimedKeyWait& operator=(const TimedKeyWait&) = delete;

private:
    Clock& m_clock;
};
