#pragma once

#include <memory>

// What the system is asked for while a run is on, for as long as the object lives: timers at
// their finest resolution, so that the delays before the squares end on time, and where the
// system schedules by such hints, the program's precedence over the rest of the machine and a
// display kept on. All of it is given back when the object goes, on every way out of the run.
class RunConditions
{
public:
    RunConditions();
    ~RunConditions();
    RunConditions(const RunConditions&) = delete;
    RunConditions& operator=(const RunConditions&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> m_held;
};
