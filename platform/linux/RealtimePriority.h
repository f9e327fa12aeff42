#pragma once

#include "desktop/WaitPriority.h"

#include <csignal>

// Runs the calling thread at real-time priority for as long as the object lives, where the
// system allows it, so that the thread runs the moment what it waits for comes in, whatever else
// keeps the processor busy. Only a thread that blocks while it waits may hold it: a thread that
// spun at this priority would keep the X server it waits for off its processor.
//
// The thread raises itself where the process may (a privilege or a real-time limit), else asks
// the desktop's RealtimeKit service on the system bus; where neither can, nothing changes.
// Threads it starts meanwhile run at ordinary priority. Where the system limits how long a
// real-time thread may run without blocking, the priority is dropped when that time runs out
// (SIGXCPU) instead of the program being ended. One thread of the process holds it at a time.
//
// The service is asked within its limit of requests (KitRequests); once it has refused, not
// again until newRun().
class RealtimePriority : public WaitPriority
{
public:
    RealtimePriority();
    ~RealtimePriority() override;
    RealtimePriority(const RealtimePriority&) = delete;
    RealtimePriority& operator=(const RealtimePriority&) = delete;

    bool raised() const override { return m_raised; }
    // A run of the test begins: a refusal of the service's is tried again.
    static void newRun();

private:
    void release();

    bool m_raised = false;
    int m_policy = 0;
    int m_priority = 0;
    struct sigaction m_previousOverrun
    { };
};
