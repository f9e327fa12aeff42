#include "TimerResolution.h"

// timeapi.h needs the types windows.h declares.
#include <windows.h>

#include <timeapi.h>

// Windows wakes timers and sleeping threads on its clock interrupt, every 15.6 ms by default:
// a run's delays would land up to a whole interrupt late. One millisecond is the finest the
// multimedia timer API offers; it costs power, so it is held only while a run is on.
constexpr UINT FinestPeriodMs = 1;

TimerResolution::TimerResolution()
{
    timeBeginPeriod(FinestPeriodMs);
}

TimerResolution::~TimerResolution()
{
    timeEndPeriod(FinestPeriodMs);
}
