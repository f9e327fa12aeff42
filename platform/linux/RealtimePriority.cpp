#include "linux/RealtimePriority.h"

#include "desktop/TimingTrace.h"
#include "linux/KitRequests.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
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

// What the service grants at most.
struct KitLimits
{
    int maxPriority;
    rlim_t maxTime; // µs of real-time CPU time without blocking
};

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

std::optional<KitLimits> readKitLimits()
{
    if (!QDBusConnection::systemBus().isConnected())
        return std::nullopt;
    const std::optional<qlonglong> maxPriority = kitProperty(QStringLiteral("MaxRealtimePriority"));
    const std::optional<qlonglong> maxTime = kitProperty(QStringLiteral("RTTimeUSecMax"));
    if (!maxPriority || !maxTime || *maxPriority < 1 || *maxTime < 1)
        return std::nullopt;
    return KitLimits { int(std::min<qlonglong>(*maxPriority, Priority)), rlim_t(*maxTime) };
}

// The service's settings do not change while the program runs: asked once, not per square.
const std::optional<KitLimits>& kitLimits()
{
    static const std::optional<KitLimits> limits = readKitLimits();
    return limits;
}

// The kernel sends a real-time thread that has run for the soft limit of RLIMIT_RTTIME without
// blocking SIGXCPU, and kills the process at the hard limit. The soft limit is kept at half the
// hard one at most, so that the signal comes first and drops the priority (dropOnOverrun). It is
// set again before every raise: the kernel moves it a second up with each signal it sends.
// `maxTime` caps the hard limit (the service serves only a process limited so).
bool limitRealtimeTime(std::optional<rlim_t> maxTime)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return false;
    rlimit wanted = limit;
    if (maxTime && (wanted.rlim_max == RLIM_INFINITY || wanted.rlim_max > *maxTime))
        wanted.rlim_max = *maxTime;
    if (wanted.rlim_max == RLIM_INFINITY)
        return true; // nothing stops the thread
    if (wanted.rlim_cur == RLIM_INFINITY || wanted.rlim_cur > wanted.rlim_max / 2)
        wanted.rlim_cur = wanted.rlim_max / 2;
    if (wanted.rlim_cur == limit.rlim_cur && wanted.rlim_max == limit.rlim_max)
        return true;
    return setrlimit(RLIMIT_RTTIME, &wanted) == 0;
}

// The thread that holds the priority (its kernel thread id), 0 for none: one at a time.
std::atomic<pid_t> holder = 0;
static_assert(std::atomic<pid_t>::is_always_lock_free, "read in a signal handler");

// SIGXCPU while the priority is held: the holder has run too long without blocking. Going back
// to the ordinary policy stops the kernel's count, so the hard limit is never reached. Only a
// system call, which a signal handler may make. The reset-on-fork flag, which an unprivileged
// thread may not clear, is kept.
void dropOnOverrun(int)
{
    const int savedErrno = errno;
    const sched_param ordinary {};
    if (const pid_t thread = holder.load())
        sched_setscheduler(thread, SCHED_OTHER | SCHED_RESET_ON_FORK, &ordinary);
    errno = savedErrno;
}

// The program's requests to the service, shared by every wait of the process.
std::mutex requestsLock;
KitRequests requests;

bool requestFromKit(const KitLimits& kit)
{
    QDBusMessage make
        = QDBusMessage::createMethodCall(Kit, KitPath, Kit, QStringLiteral("MakeThreadRealtime"));
    make << quint64(syscall(SYS_gettid)) << quint32(kit.maxPriority);
    return QDBusConnection::systemBus().call(make, QDBus::Block, KitTimeout).type()
        == QDBusMessage::ReplyMessage;
}

// The service grants its priority with the reset-on-fork flag set.
bool raiseThroughKit()
{
    const std::optional<KitLimits>& kit = kitLimits();
    if (!kit)
        return false;
    const std::lock_guard lock(requestsLock);
    const auto now = std::chrono::steady_clock::now();
    switch (requests.verdict(now)) {
    case KitRequests::Verdict::RefusedThisRun:
        qCDebug(lcTiming) << "real-time priority: not asked, the service refused it in this run";
        return false;
    case KitRequests::Verdict::TooMany:
        qCDebug(lcTiming).noquote()
            << "real-time priority: not asked," << KitRequests::MaxRequests
            << "requests to the service in the last" << KitRequests::Span.count() << "s";
        return false;
    case KitRequests::Verdict::Ask:
        break;
    }
    if (!limitRealtimeTime(kit->maxTime))
        return false;
    const bool granted = requestFromKit(*kit);
    requests.asked(now, granted);
    qCDebug(lcTiming).noquote() << "real-time priority:"
                                << (granted ? "granted" : "refused (asked again at the next run)")
                                << "by the service, request" << requests.recent(now)
                                << "in the last" << KitRequests::Span.count() << "s";
    return granted;
}

// Threads the holder starts meanwhile (Qt starts some on demand) begin at ordinary priority.
bool raiseDirectly()
{
    const sched_param raised { Priority };
    return limitRealtimeTime(std::nullopt)
        && sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &raised) == 0;
}

} // namespace

void RealtimePriority::newRun()
{
    const std::lock_guard lock(requestsLock);
    requests.newRun();
}

RealtimePriority::RealtimePriority()
{
    // On Linux these calls act on the calling thread alone, and read what the kernel has, also
    // when the service changed it.
    sched_param previous {};
    m_policy = sched_getscheduler(0);
    if (m_policy < 0 || sched_getparam(0, &previous) != 0)
        return;
    m_priority = previous.sched_priority;
    pid_t none = 0;
    if (!holder.compare_exchange_strong(none, pid_t(syscall(SYS_gettid))))
        return;
    struct sigaction overrun = {};
    overrun.sa_handler = dropOnOverrun;
    overrun.sa_flags = SA_RESTART;
    sigemptyset(&overrun.sa_mask);
    sigaction(SIGXCPU, &overrun, &m_previousOverrun);
    m_raised = raiseDirectly() || raiseThroughKit();
    if (!m_raised)
        release();
}

// Going back to the ordinary policy needs no right: the thread does it itself, whoever raised it.
RealtimePriority::~RealtimePriority()
{
    if (!m_raised)
        return;
    const sched_param previous { m_priority };
    // Only a privileged thread may clear the reset-on-fork flag: else it is kept.
    if (sched_setscheduler(0, m_policy, &previous) != 0)
        sched_setscheduler(0, m_policy | SCHED_RESET_ON_FORK, &previous);
    release();
}

// Once the priority is given back: no SIGXCPU can come for it any more.
void RealtimePriority::release()
{
    sigaction(SIGXCPU, &m_previousOverrun, nullptr);
    holder = 0;
}
