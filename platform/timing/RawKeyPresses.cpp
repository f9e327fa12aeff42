#include "timing/RawKeyPresses.h"

#include <algorithm>

namespace {

// Presses no message asked about are dropped beyond this many.
constexpr std::size_t Kept = 64;

} // namespace

void RawKeyPresses::note(quint32 keycode, quint64 moment, quint32 inputTime, bool foreground)
{
    if (!foreground)
        return;
    m_presses.push_back({ keycode, moment, inputTime });
    if (m_presses.size() > Kept)
        m_presses.pop_front();
    ++m_noted;
}

void RawKeyPresses::passBegins(quint64 moment)
{
    m_passBegan = moment;
}

void RawKeyPresses::startTrial(quint64 moment)
{
    m_since = std::min(moment, m_passBegan);
    std::erase_if(m_presses, [&](const Press& p) { return p.moment < m_since; });
    m_onsetTick.reset();
}

void RawKeyPresses::onsetTick(quint32 tick, quint64 onset)
{
    m_onsetTick = OnsetTick { tick, onset };
}

std::optional<RawKeyPresses::Taken> RawKeyPresses::take(
    quint32 keycode, bool repeat, const std::function<bool()>& waitForNote)
{
    std::optional<Press> press = takeNoted(keycode);
    // A held key's repeat has no press to wait for, and a reader that has noted nothing at all
    // may never note anything (no raw input comes on this machine): waiting would only delay
    // every key.
    while (!press && !repeat && m_noted != 0 && waitForNote())
        press = takeNoted(keycode);
    if (!press)
        return std::nullopt;
    return timed(*press);
}

// The tick count wraps every 49.7 days: the two are compared as a signed difference.
RawKeyPresses::Taken RawKeyPresses::timed(const Press& press) const
{
    if (!m_onsetTick || qint32(press.inputTime - m_onsetTick->tick) >= 0
        || press.moment < m_onsetTick->onset)
        return { press.moment, press.inputTime };
    return { m_onsetTick->onset - 1, press.inputTime, true };
}

// The earliest press of `keycode` since the bound of this square, forgotten with every press before
// it: the messages come in the order of the presses, so those belong to messages already
// handled or never to come.
std::optional<RawKeyPresses::Press> RawKeyPresses::takeNoted(quint32 keycode)
{
    const auto found = std::find_if(m_presses.begin(), m_presses.end(),
        [&](const Press& p) { return p.keycode == keycode && p.moment >= m_since; });
    if (found == m_presses.end())
        return std::nullopt;
    const Press press = *found;
    m_presses.erase(m_presses.begin(), found + 1);
    return press;
}
