#include "TimerResolution.h"

// Linux's high-resolution timers wake a waiting process within microseconds of its deadline
// at any time: nothing to raise.
TimerResolution::TimerResolution() = default;

TimerResolution::~TimerResolution() = default;
