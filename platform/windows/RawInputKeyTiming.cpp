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
    if (const std::optional<RawKeyPresses::Taken> press = m_keyboard->take(event)) {
        // A press cannot reach the program after its event is handled: the two clocks' readings
        // are the same counter's.
        const quint64 moment = std::min(press->moment, now);
        const QString inputTime = QStringLiteral(", input time %1").arg(press->inputTime);
        if (press->byInputTime)
            return { moment,
                QStringLiteral("before ") + traceMs(moment + 1) + inputTime
                    + QStringLiteral(", before the square's tick count") };
        return { moment, QStringLiteral("arrival ") + traceMs(moment) + inputTime };
    }
    // Windows hands each key message over once: one whose press was not noted since the square's
    // drawing began (a repeat, a key sent to the window alone, or a press whose arrival never
    // came) is still a press, timed when handled.
    return { now, QStringLiteral("arrival none") };
}
