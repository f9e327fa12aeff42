#pragma once

#include <chrono>
#include <deque>

// When the program may ask the desktop's real-time service (RealtimeKit) for real-time priority
// for one timed key wait. The service refuses a user who asks more than 25 times in 20 s, the
// desktop's sound servers included: the program keeps to fewer in any such span, and a key wait
// beyond them goes without. A refusal (that limit met all the same, or the service's own rules)
// holds for the rest of the run, whose next waits would only be refused again after a blocking
// call each, and is tried again at the next run.
class KitRequests
{
public:
    using Moment = std::chrono::steady_clock::time_point;
    static constexpr int MaxRequests = 20;
    static constexpr std::chrono::seconds Span { 20 };

    enum class Verdict {
        Ask,
        RefusedThisRun,
        TooMany, // MaxRequests already asked within Span
    };

    Verdict verdict(Moment now);
    void asked(Moment now, bool granted);
    void newRun() { m_refused = false; }
    // Requests made within Span before `now`, the one just made included.
    int recent(Moment now);

private:
    std::deque<Moment> m_asked;
    bool m_refused = false;
};
