#pragma once

#include "Clock.h"
#ifndef Q_OS_WIN
#include "DirectDisplay.h"
#endif

class QWidget;

// The real clock: the monotonic clock, and the Qt event loop.
class SystemClock : public Clock
{
public:
#ifdef Q_OS_WIN
    // On Windows keys and squares take Qt's path (platform/windows/SystemClock.cpp).
    void attach(QWidget&) { }
#else
    // The key presses and squares of `window` are then timed on an X connection of the clock's
    // own (see DirectDisplay); polling passes read the key presses as they come.
    void attach(QWidget& window) { m_display.attach(window); }
#endif

    quint32 tickCount() override;
    quint64 microTicks() override;
    quint64 keyMoment(const QKeyEvent& event) override;
    std::optional<quint64> present(const QRect& area, const QColor& colour) override;
    QDateTime now() override;
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;

#ifndef Q_OS_WIN
private:
    DirectDisplay m_display;
#endif
};
