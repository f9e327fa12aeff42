/*
 * Plays a script of timed happenings against a simulated millisecond clock, so that code which
 * waits runs without real delay. The scripting calls end in action(), which keeps one queue in
 * time order, and both waiting calls hand out what is due through deliverDue(). Time moves only
 * inside those waits, by one millisecond or by a jump. Happenings run synchronously on the
 * caller's stack.
 */
#include "ScriptedClock.h"

#include <QCoreApplication>
#include <algorithm>

void ScriptedClock::key(quint64 t, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
    quint32 nativeScanCode)
{
    action(t, [this, qtKey, modifiers, text, nativeScanCode] {
        if (!m_target)
            return;
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, nativeScanCode, 0, 0, text);
        QCoreApplication::sendEvent(m_target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, nativeScanCode, 0, 0, text);
        QCoreApplication::sendEvent(m_target, &release);
    });
}

void ScriptedClock::copyOfHandledKey(quint64 t, int qtKey)
{
    action(t, [this, qtKey] {
        if (!m_target)
            return;
        // sendEvent() returns after the key handler has run, so a keyMoment() asked from that
        // handler sees the flag and answers nullopt; later keys find it lowered again.
        m_copyHandedOver = true;
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(m_target, &press);
        m_copyHandedOver = false;
    });
}

void ScriptedClock::action(quint64 t, std::function<void()> what)
{
    // Kept in time order; happenings scripted for the same moment keep their order.
    const auto later = std::upper_bound(m_events.begin(), m_events.end(), t,
        [](quint64 time, const Event& event) { return time < event.time; });
    m_events.insert(later, { t, std::move(what) });
}

QDateTime ScriptedClock::now()
{
    if (!m_nowReadings.empty()) {
        const QDateTime reading = m_nowReadings.front();
        m_nowReadings.pop_front();
        return reading;
    }
    static const QDateTime base(QDate(2026, 1, 1), QTime(12, 0));
    return base.addMSecs(static_cast<qint64>(m_now));
}

bool ScriptedClock::deliverDue()
{
    if (m_events.empty() || m_events.front().time > m_now)
        return false;
    // Everything due at this moment arrives in one pass, as queued window events do, up to a
    // pass break.
    while (!m_events.empty() && m_events.front().time <= m_now) {
        // Taken off the queue before it runs, so a happening may script further ones or wait
        // itself without being delivered twice.
        const Event event = std::move(m_events.front());
        m_events.pop_front();
        if (!event.what)
            break;
        event.what();
    }
    return true;
}

void ScriptedClock::processEvents()
{
    if (m_events.empty())
        throw TimelineExhausted {};
    if (!deliverDue())
        m_now += 1;
}

void ScriptedClock::waitForEvents(std::optional<quint32> deadline)
{
    if (deliverDue())
        return;
    if (deadline) {
        // Ticks wrap at 32 bits, so the signed difference counts: deadline 5 at tick 4294967290
        // lies 11 ms ahead. A deadline already past comes out negative and is taken as 0.
        const qint32 ahead = static_cast<qint32>(*deadline - static_cast<quint32>(m_now));
        const quint64 until = m_now + static_cast<quint64>(std::max(ahead, 0));
        if (m_events.empty() || m_events.front().time > until) {
            m_now = until;
            return;
        }
    }
    if (m_events.empty())
        throw TimelineExhausted {};
    m_now = m_events.front().time;
    deliverDue();
}
