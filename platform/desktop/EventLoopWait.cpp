#include "desktop/EventLoopWait.h"

#include "desktop/DeadlineWake.h"

#include <QCoreApplication>

void waitInEventLoop(std::optional<quint32> deadline, quint32 now)
{
    std::optional<DeadlineWake> wake;
    if (deadline) {
        // The tick count wraps; the difference read as signed is the time left either side.
        const auto remaining = static_cast<qint32>(*deadline - now);
        if (remaining <= 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        wake.emplace(remaining);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
