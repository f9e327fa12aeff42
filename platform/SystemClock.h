#pragma once

#include "Clock.h"

#ifdef Q_OS_WIN

class QWidget;

// The real clock on Windows: the performance counter and the Qt event loop. Windows tells a
// windowed program neither when a frame reached the screen nor a key's moment finer than the
// message's whole milliseconds, so keys and squares take Qt's path through Clock's own
// fallbacks (platform/windows/SystemClock.cpp).
class SystemClock : public Clock
{
public:
    // Nothing to attach: there is no connection of the clock's own.
    void attach(QWidget&) { }

    quint32 tickCount() override;
    quint64 microTicks() override;
    QDateTime now() override;
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;
};

#else
#include "DirectDisplay.h"
#include "RealtimePriority.h"
#include "WaylandDisplay.h"

#include <memory>
#include <optional>

class QSocketNotifier;

// The real clock: the monotonic clock, and the Qt event loop. On X11 the squares and keys are
// timed on a connection of the clock's own (DirectDisplay), on Wayland by the compositor's
// word on them (WaylandDisplay).
class SystemClock : public Clock
{
public:
    // How awaitKey() waits for the key of a timed reaction on the clock's own connection.
    enum class KeyWait {
        Spin, // reads the connection again and again
        Block, // sleeps until the connection or Qt has something
        BlockRealtime, // the same at real-time priority where it can be had, else Spin
    };

    SystemClock();
    ~SystemClock() override;

    // The key presses and squares of `window` are then timed on an X connection of the clock's
    // own (see DirectDisplay); polling passes read the key presses as they come. A square is on
    // the screen from the start of the display frame that shows it where the X server can say
    // when that was (`onset`). On Wayland the window paints its squares, timed from the frame
    // the compositor shows them in where it tells that.
    void attach(QWidget& window, DirectDisplay::Onset onset = DirectDisplay::Onset::Frame);
    void setKeyWait(KeyWait wait) { m_keyWait = wait; }

    quint32 tickCount() override;
    quint64 microTicks() override;
    std::optional<quint64> keyMoment(const QKeyEvent& event) override;
    std::optional<quint64> present(const QRect& area, const QColor& colour) override;
    quint64 paintedOnset() override;
    QDateTime now() override;
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;
    void awaitKey() override;
    void startTimedKeyWait() override;
    void endTimedKeyWait() override;

private:
    DirectDisplay m_display;
    WaylandDisplay m_wayland;
    // Wakes the event loop when the clock's own connection has something.
    std::unique_ptr<QSocketNotifier> m_notifier;
    // On a busy processor a spinning thread loses its turn for milliseconds at a time, while one
    // woken at real-time priority runs at once (the timing benchmark's run under load).
    KeyWait m_keyWait = KeyWait::BlockRealtime;
    // Real-time priority for a timed key wait that waits asleep.
    std::optional<RealtimePriority> m_urgent;
};

#endif
