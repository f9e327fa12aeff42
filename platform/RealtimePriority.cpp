#include "RealtimePriority.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <algorithm>
#include <atomic>
#include <optional>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Above the desktop's ordinary threads, below what sound servers take for their own.
constexpr int Priority = 10;

// The desktop's service that hands real-time priority to programs that may not take it
// themselves, as sound servers get theirs.
const QString Kit = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString KitPath = QStringLiteral("/org/freedesktop/RealtimeKit1");
constexpr int KitTimeout = 1000; // ms

std::optional<qlonglong> kitProperty(const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        Kit, KitPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << Kit << name;
    const QDBusMessage reply = QDBusConnection::systemBus().call(get, QDBus::Block, KitTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong value
        = qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The service serves only a process that has its real-time threads stopped once they run for
// longer than it allows without blocking; ours block within a frame.
bool raiseThroughKit()
{
    if (!QDBusConnection::systemBus().isConnected())
        return false;
    const std::optional<qlonglong> maxPriority = kitProperty(QStringLiteral("MaxRealtimePriority"));
    const std::optional<qlonglong> maxTime = kitProperty(QStringLiteral("RTTimeUSecMax"));
    if (!maxPriority || !maxTime || *maxPriority < 1 || *maxTime < 1)
        return false;
    rlimit limit {};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return false;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > rlim_t(*maxTime)) {
        limit.rlim_cur = limit.rlim_max = rlim_t(*maxTime);
        if (setrlimit(RLIMIT_RTTIME, &limit) != 0)
            return false;
    }
    QDBusMessage make
        = QDBusMessage::createMethodCall(Kit, KitPath, Kit, QStringLiteral("MakeThreadRealtime"));
    make << quint64(syscall(SYS_gettid)) << quint32(std::min<qlonglong>(Priority, *maxPriority));
    return QDBusConnection::systemBus().call(make, QDBus::Block, KitTimeout).type()
        == QDBusMessage::ReplyMessage;
}

} // namespace

RealtimePriority::RealtimePriority()
{
    // What the system refused once it refuses again: not asked for each wait.
    static std::atomic<bool> refused = false;
    if (refused)
        return;
    // On Linux these calls act on the calling thread alone, and read what the kernel has, also
    // when the service changed it.
    sched_param previous {};
    m_policy = sched_getscheduler(0);
    if (m_policy < 0 || sched_getparam(0, &previous) != 0)
        return;
    m_priority = previous.sched_priority;
    const sched_param raised { Priority };
    m_raised = sched_setscheduler(0, SCHED_FIFO, &raised) == 0 || raiseThroughKit();
    refused = !m_raised;
}

// Going back to the ordinary policy needs no right: the thread does it itself, whoever raised it.
RealtimePriority::~RealtimePriority()
{
    if (!m_raised)
        return;
    // RealtimeKit grants its priority with the reset-on-fork flag, which only a privileged
    // thread may clear: it is kept.
    const int current = sched_getscheduler(0);
    const int keep = current < 0 ? 0 : current & SCHED_RESET_ON_FORK;
    const sched_param previous { m_priority };
    sched_setscheduler(0, m_policy | keep, &previous);
}
