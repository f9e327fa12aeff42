#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QTimer>

void waitInEventLoop(std::optional<quint32> deadline, quint32 now)
{
    QTimer wake;
    if (deadline) {
        // The tick count wraps; the difference read as signed is the time left either side.
        const auto remaining = static_cast<qint32>(*deadline - now);
        if (remaining <= 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        wake.setTimerType(Qt::PreciseTimer);
        wake.setSingleShot(true);
        wake.start(remaining);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
