#include "SystemClock.h"

#include "EventLoopWait.h"
#include "HandledKeyTiming.h"
#include "MonotonicClock.h"
#include "PaintedPresentation.h"
#include "RealtimePriority.h"
#include "SystemParts.h"
#include "TimingTrace.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSocketNotifier>

SystemClock::SystemClock()
    : m_presentation(std::make_unique<PaintedPresentation>())
    , m_keys(std::make_unique<HandledKeyTiming>())
{ }

SystemClock::~SystemClock() = default;

void SystemClock::attach(QWidget& window, Onset onset)
{
    if (m_attached)
        return;
    m_attached = true;
    SystemParts parts = pickSystemParts(window, onset);
    m_presentation = std::move(parts.presentation);
    m_keys = std::move(parts.keys);
    if (m_keys->socket() < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_keys->socket(), QSocketNotifier::Read);
    QObject::connect(
        m_notifier.get(), &QSocketNotifier::activated, [this] { m_keys->poll(microTicks()); });
}

quint32 SystemClock::tickCount()
{
    return static_cast<quint32>(microTicks() / 1000);
}

quint64 SystemClock::microTicks()
{
    return monotonicMicros();
}

std::optional<quint64> SystemClock::keyMoment(const QKeyEvent& event)
{
    const quint64 now = microTicks();
    const KeyTiming::Moment found = m_keys->keyMoment(event, now);
    qCDebug(lcTiming).noquote() << "key event key" << event.nativeScanCode() << "server"
                                << event.timestamp()
                                << (event.isAutoRepeat() ? "repeat handled" : "handled")
                                << traceMs(now) << found.how << "moment"
                                << (found.moment ? traceMs(*found.moment) : QStringLiteral("none"));
    return found.moment;
}

quint64 SystemClock::showArea(
    const QRect& area, const QColor& colour, const std::function<void()>& paint)
{
    return m_presentation->show(area, colour, paint);
}

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

void SystemClock::processEvents()
{
    m_keys->poll(microTicks());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SystemClock::waitForEvents(std::optional<quint32> deadline)
{
    // As in processEvents(): the connection may hold what was read along with a reply, which
    // the socket would not wake the loop for.
    m_keys->poll(microTicks());
    waitInEventLoop(deadline, tickCount());
}

void SystemClock::awaitKey()
{
    // A press noted by a reader of its own as it arrives is timed right however late its event
    // is handled: the wait sleeps until something comes.
    if (m_keys->notedOnArrival()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return;
    }
    if (m_keyWait == KeyWait::Spin || !m_notifier) {
        processEvents();
        return;
    }
    // Without real-time priority the wait spins as ever: a sleeping thread of ordinary priority
    // wakes late on a busy processor.
    if (m_keyWait == KeyWait::BlockRealtime && !(m_urgent && m_urgent->raised())) {
        processEvents();
        return;
    }
    // The connection may hold what was read along with a reply: the socket would not tell.
    m_keys->poll(microTicks());
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Held from the first wait for the key to the key, and nothing spins meanwhile: the drawing
// before and after the wait, which may, runs at ordinary priority.
void SystemClock::startTimedKeyWait()
{
    if (m_keyWait == KeyWait::BlockRealtime && m_notifier)
        m_urgent = std::make_unique<RealtimePriority>();
}

void SystemClock::endTimedKeyWait()
{
    m_urgent.reset();
}
