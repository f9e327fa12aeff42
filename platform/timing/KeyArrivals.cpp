#include "timing/KeyArrivals.h"

#include <algorithm>

namespace {

// Key presses nobody asked about (handled by no window of ours) are dropped beyond this many, and
// so are the taken ones remembered.
constexpr std::size_t Kept = 64;

} // namespace

void KeyArrivals::note(const Arrival& arrival)
{
    m_entries.push_back({ arrival, m_trial });
    if (m_entries.size() > Kept)
        m_entries.pop_front();
}

KeyArrivals::Match KeyArrivals::take(quint32 keycode, quint32 serverTime, bool repeat)
{
    const auto ofKey = [&](const Entry& e) {
        return e.arrival.keycode == keycode
            && (serverTime == 0 || e.arrival.serverTime == serverTime);
    };
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry& e) { return ofKey(e) && (serverTime != 0 || e.trial == m_trial); });
    // A copy whose press came before the square: its own arrival, the earliest one still there
    // (copies come in the order of their presses).
    if (found == m_entries.end() && serverTime == 0)
        found = std::find_if(m_entries.begin(), m_entries.end(), ofKey);
    if (found != m_entries.end()) {
        const Arrival arrival = found->arrival;
        m_entries.erase(m_entries.begin(), found + 1);
        m_taken.push_back(arrival);
        if (m_taken.size() > Kept)
            m_taken.pop_front();
        return { Match::Arrived, arrival };
    }
    // No press left for it: the same press again if one of that key (of that server time) has
    // been taken, unless it is a held key's repeat, which the server notes on no connection.
    const bool again
        = !repeat && std::any_of(m_taken.begin(), m_taken.end(), [&](const Arrival& a) {
              return a.keycode == keycode && (serverTime == 0 || a.serverTime == serverTime);
          });
    return { again ? Match::Taken : Match::Unseen };
}
