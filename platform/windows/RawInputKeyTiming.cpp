#include "windows/RawInputKeyTiming.h"

#include "desktop/TimingTrace.h"
#include "windows/RawKeyboard.h"

#include <algorithm>

RawInputKeyTiming::RawInputKeyTiming(std::shared_ptr<RawKeyboard> keyboard)
    : m_keyboard(std::move(keyboard))
{ }

void RawInputKeyTiming::passBegins(quint64 now)
{
    m_keyboard->passBegins(now);
}

KeyTiming::Moment RawInputKeyTiming::keyMoment(const QKeyEvent& event, quint64 now)
{
    if (const std::optional<quint64> arrival = m_keyboard->take(event)) {
        // A press cannot reach the program after its event is handled: the two clocks' readings
        // are the same counter's.
        const quint64 moment = std::min(*arrival, now);
        return { moment, QStringLiteral("arrival ") + traceMs(moment) };
    }
    // Windows hands each key message over once: one whose press was not noted since the square's
    // drawing began (a repeat, a key sent to the window alone, or a press whose arrival never
    // came) is still a press, timed when handled.
    return { now, QStringLiteral("arrival none") };
}
