#include "timing/RawKeyPresses.h"

#include <algorithm>

namespace {

// Presses no message asked about are dropped beyond this many.
constexpr std::size_t Kept = 64;

} // namespace

void RawKeyPresses::note(quint32 keycode, quint64 moment, bool foreground)
{
    if (!foreground)
        return;
    m_presses.push_back({ keycode, moment });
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
}

std::optional<quint64> RawKeyPresses::take(
    quint32 keycode, bool repeat, const std::function<bool()>& waitForNote)
{
    std::optional<quint64> moment = takeNoted(keycode);
    // A held key's repeat has no press to wait for, and a reader that has noted nothing at all
    // may never note anything (no raw input comes on this machine): waiting would only delay
    // every key.
    while (!moment && !repeat && m_noted != 0 && waitForNote())
        moment = takeNoted(keycode);
    return moment;
}

// The earliest press of `keycode` since the bound of this square, forgotten with every press before
// it: the messages come in the order of the presses, so those belong to messages already
// handled or never to come.
std::optional<quint64> RawKeyPresses::takeNoted(quint32 keycode)
{
    const auto found = std::find_if(m_presses.begin(), m_presses.end(),
        [&](const Press& p) { return p.keycode == keycode && p.moment >= m_since; });
    if (found == m_presses.end())
        return std::nullopt;
    const quint64 moment = found->moment;
    m_presses.erase(m_presses.begin(), found + 1);
    return moment;
}
