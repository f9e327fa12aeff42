#include "linux/KitRequests.h"

KitRequests::Verdict KitRequests::verdict(Moment now)
{
    if (m_refused)
        return Verdict::RefusedThisRun;
    return recent(now) < MaxRequests ? Verdict::Ask : Verdict::TooMany;
}

void KitRequests::asked(Moment now, bool granted)
{
    m_asked.push_back(now);
    m_refused = !granted;
}

int KitRequests::recent(Moment now)
{
    while (!m_asked.empty() && now - m_asked.front() >= Span)
        m_asked.pop_front();
    return int(m_asked.size());
}
