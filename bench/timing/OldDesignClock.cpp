/*
 * Derives ticks from the steady clock and gives pending events one pass without waiting for more.
 */
#include "OldDesignClock.h"

#include <QCoreApplication>
#include <chrono>

quint32 OldDesignClock::tickCount()
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    const auto steps = micros / 15625;
    // At 40000 microseconds, 2 whole steps give 31250, returned as 31 ms.
    return static_cast<quint32>(steps * 15625 / 1000);
}

QDateTime OldDesignClock::now()
{
    return QDateTime::currentDateTime();
}

void OldDesignClock::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The deadline is ignored, so a caller waiting for it must loop.
void OldDesignClock::waitForEvents(std::optional<quint32>)
{
    processEvents();
}
