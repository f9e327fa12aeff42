#include "RealtimePriority.h"

#include <atomic>
#include <pthread.h>
#include <sched.h>

namespace {

// Above the desktop's ordinary threads, below what sound servers take for their own.
constexpr int Priority = 10;

} // namespace

RealtimePriority::RealtimePriority()
{
    // What the system refused once it refuses again: not asked for each wait.
    static std::atomic<bool> refused = false;
    if (refused)
        return;
    sched_param previous {};
    if (pthread_getschedparam(pthread_self(), &m_policy, &previous) != 0)
        return;
    m_priority = previous.sched_priority;
    const sched_param raised { Priority };
    m_raised = pthread_setschedparam(pthread_self(), SCHED_FIFO, &raised) == 0;
    refused = !m_raised;
}

RealtimePriority::~RealtimePriority()
{
    if (!m_raised)
        return;
    const sched_param previous { m_priority };
    pthread_setschedparam(pthread_self(), m_policy, &previous);
}
