#include "SystemClock.h"

#include "EventLoopWait.h"
#include "RealtimePriority.h"
#include "TimingTrace.h"

#include <QColor>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSocketNotifier>

SystemClock::SystemClock() = default;
SystemClock::~SystemClock() = default;

void SystemClock::attach(QWidget& window, DirectDisplay::Onset onset)
{
    m_display.attach(window, onset);
    m_wayland.attach(window);
    if (m_display.socket() < 0 || m_notifier)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_display.socket(), QSocketNotifier::Read);
    QObject::connect(
        m_notifier.get(), &QSocketNotifier::activated, [this] { m_display.poll(microTicks()); });
}

quint32 SystemClock::tickCount()
{
    return static_cast<quint32>(microTicks() / 1000);
}

quint64 SystemClock::microTicks()
{
    return DirectDisplay::now();
}

std::optional<quint64> SystemClock::keyMoment(const QKeyEvent& event)
{
    const quint64 now = microTicks();
    m_display.poll(now);
    const KeyArrivals::Match found = m_display.take(event);
    const auto trace = [&](const QString& match, std::optional<quint64> moment) {
        qCDebug(lcTiming).noquote()
            << "key event key" << event.nativeScanCode() << "server" << event.timestamp()
            << (event.isAutoRepeat() ? "repeat handled" : "handled") << traceMs(now) << match
            << "moment" << (moment ? traceMs(*moment) : QStringLiteral("none"));
        return moment;
    };
    switch (found.kind) {
    case KeyArrivals::Match::Arrived:
        return trace(
            QStringLiteral("arrival ") + traceMs(found.arrival.moment), found.arrival.moment);
    case KeyArrivals::Match::Taken:
        return trace(QStringLiteral("its press already taken"), std::nullopt);
    case KeyArrivals::Match::Unseen:
        break;
    }
    if (WaylandDisplay::isWayland())
        return trace(
            QStringLiteral("compositor stamp"), m_wayland.keyMoment(quint32(event.timestamp())));
    return trace(QStringLiteral("arrival none"), now);
}

std::optional<quint64> SystemClock::present(const QRect& area, const QColor& colour)
{
    const std::optional<quint64> shown = m_display.fill(area, colour);
    if (!shown) {
        m_wayland.expectFrame();
        return std::nullopt;
    }
    // What came in while drawing was pressed before the square was there.
    const quint64 now = microTicks();
    m_display.poll(now);
    m_display.startTrial();
    qCDebug(lcTiming).noquote() << "square" << colour.name() << "onset" << traceMs(*shown)
                                << (m_display.presents() ? "frame" : "drawn") << "trial from"
                                << traceMs(now);
    return shown;
}

quint64 SystemClock::paintedOnset()
{
    const std::optional<quint64> frame = m_wayland.frameShown();
    const quint64 onset = frame.value_or(microTicks());
    qCDebug(lcTiming).noquote() << "square painted onset" << traceMs(onset)
                                << (frame ? "compositor frame" : "painted");
    return onset;
}

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

void SystemClock::processEvents()
{
    m_display.poll(microTicks());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SystemClock::waitForEvents(std::optional<quint32> deadline)
{
    // As in processEvents(): the connection may hold what was read along with a reply, which
    // the socket would not wake the loop for.
    m_display.poll(microTicks());
    waitInEventLoop(deadline, tickCount());
}

void SystemClock::awaitKey()
{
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
    m_display.poll(microTicks());
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Held from the first wait for the key to the key, and nothing spins meanwhile: the drawing
// before and after the wait, which may, runs at ordinary priority.
void SystemClock::startTimedKeyWait()
{
    if (m_keyWait == KeyWait::BlockRealtime && m_notifier)
        m_urgent.emplace();
}

void SystemClock::endTimedKeyWait()
{
    m_urgent.reset();
}
