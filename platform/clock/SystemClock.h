#pragma once

#include "clock/KeyWaitStrategy.h"
#include "desktop/Clock.h"
#include "desktop/KeyTiming.h"
#include "desktop/Presentation.h"
#include "desktop/TimingWays.h"

#include <memory>
#include <optional>

class KeyConnectionWake;
class QWidget;

// The real clock: the system's monotonic clock and the Qt event loop. Once attached to the test
// screen, its squares and keys are timed by the best ways the system offers for it (see
// SystemParts): before that, and where the system offers nothing finer, the window paints its
// squares and keys are timed when they are handled.
class SystemClock : public Clock
{
public:
    // How awaitKey() waits for the key of a timed reaction where keys arrive on a connection of
    // the clock's own.
    using KeyWait = KeyWaitStrategy::Mode;

    SystemClock();
    ~SystemClock() override;

    // Times the squares and key presses of `window`, a top-level window that has been shown, from
    // now on; `onset`: how squares are put on the screen where the system can do it either way.
    // Only the first call picks the ways.
    void attach(QWidget& window, Onset onset = Onset::Frame);
    void setKeyWait(KeyWait wait) { m_keyWait.setMode(wait); }

    // The ways squares and keys are timed by now, the better ones refused so far, and the
    // desktop: what the timing check reports, read from the very objects the test screen uses.
    TimingWays ways() const;
    // Asks for the real-time priority a timed key wait takes, and gives it back at once: whether
    // the system grants it; nothing where the key wait takes none on this system.
    std::optional<bool> tryWaitPriority();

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
    std::vector<RefusedWay> m_refused;
    Desktop m_desktop;
    std::unique_ptr<KeyConnectionWake> m_wake;
    KeyWaitStrategy m_keyWait;
};
