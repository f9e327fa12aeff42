#include "desktop/DeadlineWake.h"

#include <QTimer>
#include <QWinEventNotifier>

#include <windows.h>

namespace {

// Windows 10 1803 and later: a waitable timer that ends within about half a millisecond of its
// time instead of on the next clock interrupt. The flag is newer than MinGW's headers.
constexpr DWORD HighResolutionTimer = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

} // namespace

// A high-resolution waitable timer, which the event loop waits on along with the window's
// messages; where the system has none, Qt's precise timer, which ends on the 1 ms timer period
// the run holds (RunConditions).
struct DeadlineWake::Timer
{
    HANDLE handle = nullptr;
    std::unique_ptr<QWinEventNotifier> notifier;
    QTimer fallback;

    ~Timer()
    {
        notifier.reset();
        if (handle)
            CloseHandle(handle);
    }
};

DeadlineWake::DeadlineWake(int ms)
    : m_timer(std::make_unique<Timer>())
{
    m_timer->handle
        = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    // Due in 100 ns units, negative for a time relative to now.
    LARGE_INTEGER due;
    due.QuadPart = -qint64(ms) * 10'000;
    if (m_timer->handle && SetWaitableTimer(m_timer->handle, &due, 0, nullptr, nullptr, FALSE)) {
        m_timer->notifier = std::make_unique<QWinEventNotifier>(m_timer->handle);
        return;
    }
    m_timer->fallback.setTimerType(Qt::PreciseTimer);
    m_timer->fallback.setSingleShot(true);
    m_timer->fallback.start(ms);
}

DeadlineWake::~DeadlineWake() = default;
