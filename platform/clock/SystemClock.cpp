#include "clock/SystemClock.h"

#include "clock/KeyConnectionWake.h"
#include "clock/SystemParts.h"
#include "desktop/EventLoopWait.h"
#include "desktop/HandledKeyTiming.h"
#include "desktop/MonotonicClock.h"
#include "desktop/PaintedPresentation.h"
#include "desktop/TimingTrace.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>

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
    m_refused = std::move(parts.refused);
    m_desktop = std::move(parts.desktop);
    m_wake = KeyConnectionWake::make(*m_keys, [this] { return microTicks(); });
    m_keyWait.attach(*m_keys, m_wake != nullptr, std::move(parts.raisePriority));
}

TimingWays SystemClock::ways() const
{
    TimingWays ways { m_presentation->way(), m_keys->way(), m_refused, m_desktop,
        m_presentation->fallbacks() };
    for (RefusedWay& refused : m_presentation->refusedWays())
        ways.refused.push_back(std::move(refused));
    return ways;
}

std::optional<bool> SystemClock::tryWaitPriority()
{
    return m_keyWait.tryPriority();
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
    // The wait for a key may be asleep in the event loop, which handed this key over from Qt's
    // queue of window system events without counting it as a message: Windows' loop would sleep
    // on until the next message came (the key's release), and the square stay that long after
    // its answer or its false start. Wake it: the key has come.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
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
    const quint64 now = microTicks();
    m_keys->poll(now);
    m_keys->passBegins(now);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SystemClock::waitForEvents(std::optional<quint32> deadline)
{
    // As in processEvents(): the connection may hold what was read along with a reply, which
    // the socket would not wake the loop for.
    const quint64 now = microTicks();
    m_keys->poll(now);
    m_keys->passBegins(now);
    waitInEventLoop(deadline, tickCount());
}

void SystemClock::awaitKey()
{
    m_keyWait.awaitKey(*this);
}

void SystemClock::startTimedKeyWait()
{
    m_keyWait.startTimedKeyWait();
}

void SystemClock::endTimedKeyWait()
{
    m_keyWait.endTimedKeyWait();
}
