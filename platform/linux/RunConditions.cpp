#include "desktop/RunConditions.h"

#include "linux/RealtimePriority.h"

// Linux's high-resolution timers wake a waiting process within microseconds of its deadline at
// any time, and the timed key wait raises its own priority (RealtimePriority): all a run asks is
// that a refusal of the desktop's real-time service in an earlier run is tried again.
struct RunConditions::Held
{ };

RunConditions::RunConditions()
{
    RealtimePriority::newRun();
}

RunConditions::~RunConditions() = default;
