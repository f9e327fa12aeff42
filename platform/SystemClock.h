#pragma once

#include "Clock.h"
#include "DirectDisplay.h"

// The real clock: the monotonic clock, and the Qt event loop.
class SystemClock : public Clock
{
public:
    // The key presses and squares of `window` are then timed on an X connection of the clock's
    // own (see DirectDisplay); polling passes read the key presses as they come. A square is on
    // the screen from the start of the display frame that shows it where the X server can say
    // when that was (`onset`).
    void attach(QWidget& window, DirectDisplay::Onset onset = DirectDisplay::Onset::Frame)
    {
        m_display.attach(window, onset);
    }

    quint32 tickCount() override;
    quint64 microTicks() override;
    quint64 keyMoment(const QKeyEvent& event) override;
    std::optional<quint64> present(const QRect& area, const QColor& colour) override;
    QDateTime now() override;
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;

private:
    DirectDisplay m_display;
};
