#pragma once

#include "desktop/Clock.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

// Raised when a wait would block but the script has nothing more to deliver: the test then
// fails instead of hanging. Not a std::exception, so no code under test can swallow it.
struct TimelineExhausted
{ };

// A clock that runs on a script: "key 65 at t=1200 ms, key 27 at t=5000 ms". A blocking wait
// jumps straight to the next scripted event (or to its deadline); a polling pass delivers what
// is due and otherwise lets one millisecond pass. A whole run takes microseconds and every
// recorded time is exact. Keys reach the target widget as real key events, through its own key
// handler.
class ScriptedClock : public Clock
{
public:
    explicit ScriptedClock(quint64 start = 0)
        : m_now(start)
    { }

    void setTarget(QWidget* target) { m_target = target; }

    // A key press at the absolute time t (ms).
    void key(quint64 t, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        const QString& text = {}, quint32 nativeScanCode = 0);
    // A second copy of a press already handled, at the absolute time t (ms), as an
    // accessibility bridge may hand one over: the clock tells that it is no new press.
    void copyOfHandledKey(quint64 t, int qtKey);
    // Any other scripted happening, e.g. a close request.
    void action(quint64 t, std::function<void()> what);
    // Happenings scripted after this for the moment t arrive in a later event pass than those
    // scripted before it, e.g. a key in the pass right after the one that delivered a key.
    void passBreak(quint64 t) { action(t, {}); }
    // The next now() returns `reading`. Queued readings are handed out in order, one per call;
    // with none queued the wall clock follows the timeline (see now()).
    void nowReading(const QDateTime& reading) { m_nowReadings.push_back(reading); }
    bool nowReadingsUsed() const { return m_nowReadings.empty(); }

    // As a clock that draws the squares and notes the keys itself: a square is on the screen
    // `square` µs, and a key arrived `key` µs, before the moment they are handled. By default
    // the clock draws nothing and keys are timed when handled.
    void setLeads(quint64 square, quint64 key)
    {
        m_squareLead = square;
        m_keyLead = key;
    }

    quint64 time() const { return m_now; }
    bool finished() const { return m_events.empty(); }
    // Whether a timed key wait has started and not ended.
    bool inTimedKeyWait() const { return m_inTimedKeyWait; }
    int timedKeyWaits() const { return m_timedKeyWaits; }

    quint32 tickCount() override { return static_cast<quint32>(m_now); }
    // A queued reading if there is one, else 2026-01-01 12:00 plus the scripted time.
    QDateTime now() override;
    std::optional<quint64> keyMoment(const QKeyEvent&) override
    {
        if (m_copyHandedOver)
            return std::nullopt;
        return microTicks() - m_keyLead;
    }
    quint64 showArea(const QRect&, const QColor&, const std::function<void()>& paint) override
    {
        paint();
        if (!m_squareLead)
            return microTicks();
        return microTicks() - *m_squareLead;
    }
    void processEvents() override;
    void waitForEvents(std::optional<quint32> deadline) override;
    void startTimedKeyWait() override
    {
        m_inTimedKeyWait = true;
        ++m_timedKeyWaits;
    }
    void endTimedKeyWait() override { m_inTimedKeyWait = false; }

private:
    struct Event
    {
        quint64 time;
        std::function<void()> what;
    };
    bool deliverDue();

    quint64 m_now;
    std::optional<quint64> m_squareLead;
    quint64 m_keyLead = 0;
    bool m_inTimedKeyWait = false;
    int m_timedKeyWaits = 0;
    bool m_copyHandedOver = false;
    QPointer<QWidget> m_target;
    std::deque<Event> m_events;
    std::deque<QDateTime> m_nowReadings;
};
