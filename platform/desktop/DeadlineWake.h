#pragma once

#include <memory>

// Wakes the event loop once `ms` milliseconds have passed, for as long as it lives: by the
// system's most precise timer that can wake it.
class DeadlineWake
{
public:
    explicit DeadlineWake(int ms);
    ~DeadlineWake();
    DeadlineWake(const DeadlineWake&) = delete;
    DeadlineWake& operator=(const DeadlineWake&) = delete;

private:
    struct Timer;
    std::unique_ptr<Timer> m_timer;
};
