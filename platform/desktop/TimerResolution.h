#pragma once

// Keeps the system's timers at their finest resolution for as long as it lives: a run's delays
// and its key polling then wake on time. Where timers are fine already it does nothing.
class TimerResolution
{
public:
    TimerResolution();
    ~TimerResolution();
    TimerResolution(const TimerResolution&) = delete;
    TimerResolution& operator=(const TimerResolution&) = delete;
};
