#pragma once

#include "Clock.h"
#include "KeyTiming.h"
#include "Presentation.h"

#include <memory>
#include <optional>

class QSocketNotifier;
class QWidget;
class RealtimePriority;

// The real clock: the system's monotonic clock and the Qt event loop. Once attached to the test
// screen, its squares and keys are timed by the best ways the system offers for it (see
// SystemParts): before that, and where the system offers nothing finer, the window paints its
// squares and keys are timed when they are handled.
class SystemClock : public Clock
{
public:
    // How awaitKey() waits for the key of a timed reaction where keys arrive on a connection of
    // the clock's own.
    enum class KeyWait {
        Spin, // reads the connection again and again
        Block, // sleeps until the connection or Qt has something
        BlockRealtime, // the same at real-time priority where it can be had, else Spin
    };

    SystemClock();
    ~SystemClock() override;

    // Times the squares and key presses of `window`, a top-level window that has been shown, from
    // now on; `onset`: how squares are put on the screen where the system can do it either way.
    // Only the first call picks the ways.
    void attach(QWidget& window, Onset onset = Onset::Frame);
    void setKeyWait(KeyWait wait) { m_keyWait = wait; }

    quint32 tickCount() override;
    quint64 microTicks() override;
    std::optional<quint64> keyMoment(const QKeyEvent& event) override;
    quint64 showArea(
        const QRect& area, const QColor& colour, const std::function<void()>& paint) override;
    QDateTime now() override;
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;
    void awaitKey() override;
    void startTimedKeyWait() override;
    void endTimedKeyWait() override;

private:
    std::unique_ptr<Presentation> m_presentation;
    std::unique_ptr<KeyTiming> m_keys;
    bool m_attached = false;
    // Wakes the event loop when the key timing's own connection has something.
    std::unique_ptr<QSocketNotifier> m_notifier;
    // On a busy processor a spinning thread loses its turn for milliseconds at a time, while one
    // woken at real-time priority runs at once (the timing benchmark's run under load).
    KeyWait m_keyWait = KeyWait::BlockRealtime;
    // Real-time priority for a timed key wait that waits asleep.
    std::unique_ptr<RealtimePriority> m_urgent;
};
