#include "desktop/DeadlineWake.h"

#include <QTimer>

// Qt's precise timers wait on the kernel's high-resolution timers: on time to microseconds.
struct DeadlineWake::Timer
{
    QTimer timer;
};

DeadlineWake::DeadlineWake(int ms)
    : m_timer(std::make_unique<Timer>())
{
    m_timer->timer.setTimerType(Qt::PreciseTimer);
    m_timer->timer.setSingleShot(true);
    m_timer->timer.start(ms);
}

DeadlineWake::~DeadlineWake() = default;
