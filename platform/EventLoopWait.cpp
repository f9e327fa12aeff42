/*
 * Runs one pass of Qt's event loop, sleeping in it unless the time is already up.
 */
#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QTimer>

void waitInEventLoop(std::optional<qint32> remaining)
{
    if (remaining && *remaining <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Local, so an event that ends the wait early also cancels the timer.
    QTimer wake;
    if (remaining) {
        wake.setTimerType(Qt::PreciseTimer);
        wake.setSingleShot(true);
        wake.start(*remaining);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
