#include "clock/KeyWaitStrategy.h"

#include "desktop/Clock.h"
#include "desktop/KeyTiming.h"

#include <QCoreApplication>

void KeyWaitStrategy::attach(KeyTiming& keys, bool connectionWakes,
    std::function<std::unique_ptr<WaitPriority>()> raisePriority)
{
    m_keys = &keys;
    m_connectionWakes = connectionWakes;
    m_raisePriority = std::move(raisePriority);
}

void KeyWaitStrategy::awaitKey(Clock& clock)
{
    // A press noted by a reader of its own as it arrives is timed right however late its event
    // is handled: the wait sleeps until something comes.
    if (m_keys && m_keys->notedOnArrival()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return;
    }
    if (m_mode == Mode::Spin || !m_connectionWakes) {
        clock.processEvents();
        return;
    }
    // Without real-time priority the wait spins as ever: a sleeping thread of ordinary priority
    // wakes late on a busy processor.
    if (m_mode == Mode::BlockRealtime && !(m_urgent && m_urgent->raised())) {
        clock.processEvents();
        return;
    }
    // The connection may hold what was read along with a reply: the socket would not tell.
    m_keys->poll(clock.microTicks());
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Held from the first wait for the key to the key, and nothing spins meanwhile: the drawing
// before and after the wait, which may, runs at ordinary priority.
void KeyWaitStrategy::startTimedKeyWait()
{
    if (m_mode == Mode::BlockRealtime && m_connectionWakes && m_raisePriority)
        m_urgent = m_raisePriority();
}

std::optional<bool> KeyWaitStrategy::tryPriority() const
{
    if (m_mode != Mode::BlockRealtime || !m_connectionWakes || !m_raisePriority)
        return std::nullopt;
    return m_raisePriority()->raised();
}

void KeyWaitStrategy::endTimedKeyWait()
{
    m_urgent.reset();
}
