#pragma once

// Real-time priority for the thread of a timed key wait that sleeps, held for as long as the
// object lives where the system gives it. Each system that can raise a thread has its own
// (linux/RealtimePriority); the clock gets it with the system's ways (SystemParts).
class WaitPriority
{
public:
    virtual ~WaitPriority() = default;
    virtual bool raised() const = 0;
};
