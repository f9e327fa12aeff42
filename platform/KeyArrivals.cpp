#include "KeyArrivals.h"

#include <algorithm>

namespace {

// Key presses nobody asked about (handled by no window of ours) are dropped beyond this many.
constexpr std::size_t Kept = 64;

} // namespace

void KeyArrivals::note(const Arrival& arrival)
{
    m_entries.push_back({ arrival, m_trial });
    if (m_entries.size() > Kept)
        m_entries.pop_front();
}

std::optional<KeyArrivals::Arrival> KeyArrivals::take(quint32 keycode, quint32 serverTime)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        if (e.arrival.keycode != keycode)
            return false;
        return serverTime != 0 ? e.arrival.serverTime == serverTime : e.trial == m_trial;
    });
    if (found == m_entries.end())
        return std::nullopt;
    const Arrival arrival = found->arrival;
    m_entries.erase(m_entries.begin(), found + 1);
    return arrival;
}
