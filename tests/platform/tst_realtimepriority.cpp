// Real-time priority for the waits of a timed reaction: taken and given back by the thread
// itself, or through the desktop's RealtimeKit service (realtimekit.sh runs this as an
// unprivileged user beside a stand-in for the service).

#include "linux/KitRequests.h"
#include "linux/RealtimePriority.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <sched.h>
#include <sys/resource.h>
#include <thread>

namespace {

// Started as a child process with this argument, the test program runs overrun() instead.
const char* const OverrunOption = "--overrun";

int policyNow()
{
    return sched_getscheduler(0) & ~SCHED_RESET_ON_FORK; // the service sets the flag
}

// Spins at real-time priority for twice as long as the kernel allows a real-time thread to run
// without blocking, as a desktop (or the service) limits it: the kernel sends SIGXCPU at the
// soft limit and kills the process at the hard one. Exits 0 when it lived through it at
// ordinary priority, 77 where no real-time priority is had.
int overrun(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    rlimit limit {};
    getrlimit(RLIMIT_RTTIME, &limit);
    if (limit.rlim_max == RLIM_INFINITY) {
        limit.rlim_cur = limit.rlim_max = 200000; // µs, what RealtimeKit allows by default
        setrlimit(RLIMIT_RTTIME, &limit);
    }
    const RealtimePriority urgent;
    if (!urgent.raised())
        return 77;
    const auto end
        = std::chrono::steady_clock::now() + std::chrono::microseconds(2 * limit.rlim_max);
    while (std::chrono::steady_clock::now() < end) { }
    const int policy = policyNow();
    printf("policy after the overrun: %d\n", policy);
    return policy == SCHED_OTHER ? 0 : 1;
}

// Gives the process its real-time CPU time limit back where it may (a privileged run).
class KeepRealtimeLimit
{
public:
    KeepRealtimeLimit() { getrlimit(RLIMIT_RTTIME, &m_limit); }
    ~KeepRealtimeLimit() { setrlimit(RLIMIT_RTTIME, &m_limit); }

private:
    rlimit m_limit {};
};

} // namespace

class TestRealtimePriority : public QObject
{
    Q_OBJECT
private slots:
    void raisedForTheScopeOnly()
    {
        {
            sched_param priority {};
            const RealtimePriority urgent;
            if (!held(urgent))
                return;
            const int policy = policyNow();
            QCOMPARE(sched_getparam(0, &priority), 0);
            QVERIFY(policy == SCHED_FIFO || policy == SCHED_RR);
            QVERIFY(priority.sched_priority > 0);
        }
        QCOMPARE(policyNow(), SCHED_OTHER);
        // Taken again for the next square.
        const RealtimePriority again;
        QVERIFY(again.raised());
    }

    // A thread started while the priority is held (Qt starts some of its own on demand) runs at
    // ordinary priority: it may spin.
    void threadStartedMeanwhileRunsOrdinary()
    {
        const RealtimePriority urgent;
        if (!held(urgent))
            return;
        int policy = -1;
        std::thread started([&] { policy = policyNow(); });
        started.join();
        QCOMPARE(policy, SCHED_OTHER);
    }

    // The kernel warns a real-time thread that runs too long without blocking (SIGXCPU) at the
    // soft limit of real-time CPU time and kills the process at the hard one: the soft limit must
    // be below the hard one, or the process is killed unwarned.
    void realtimeLimitLeavesRoomForTheWarning_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::newRow("limit as it is") << false;
        QTest::newRow("200 ms soft and hard") << true;
    }
    void realtimeLimitLeavesRoomForTheWarning()
    {
        QFETCH(bool, strict);
        const KeepRealtimeLimit keep;
        if (strict) {
            const rlimit limit { 200000, 200000 };
            QCOMPARE(setrlimit(RLIMIT_RTTIME, &limit), 0);
        }
        const RealtimePriority urgent;
        if (!held(urgent))
            return;
        rlimit limit {};
        QCOMPARE(getrlimit(RLIMIT_RTTIME, &limit), 0);
        if (limit.rlim_max == RLIM_INFINITY)
            QCOMPARE(limit.rlim_cur, RLIM_INFINITY); // nothing limits it
        else
            QVERIFY2(limit.rlim_cur < limit.rlim_max,
                qPrintable(
                    QStringLiteral("soft %1, hard %2 µs").arg(limit.rlim_cur).arg(limit.rlim_max)));
    }

    // A refusal of the service's holds for the rest of the run, not asked again for each wait,
    // and is tried again at the next run.
    void refusalIsTriedAgainAtTheNextRun()
    {
        if (!throughKit())
            return;
        RealtimePriority::newRun();
        QDBusMessage refuse
            = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.RealtimeKit1"),
                QStringLiteral("/org/freedesktop/RealtimeKit1"),
                QStringLiteral("org.freedesktop.RealtimeKit1"), QStringLiteral("RefuseNext"));
        QCOMPARE(QDBusConnection::systemBus().call(refuse).type(), QDBusMessage::ReplyMessage);
        const int before = kitRequests();
        QVERIFY(!RealtimePriority().raised());
        QVERIFY(!RealtimePriority().raised());
        QCOMPARE(kitRequests(), before + 1);
        RealtimePriority::newRun();
        QVERIFY(RealtimePriority().raised());
        QCOMPARE(kitRequests(), before + 2);
    }

    // A run of many squares asks the service fewer times than its limit allows in any 20 s; the
    // waits beyond go without.
    void manyWaitsStayWithinTheServiceLimit()
    {
        if (!throughKit())
            return;
        RealtimePriority::newRun();
        const int before = kitRequests();
        int raised = 0;
        for (int wait = 0; wait < 2 * KitRequests::MaxRequests; ++wait)
            raised += RealtimePriority().raised() ? 1 : 0;
        QVERIFY(raised > 0);
        QVERIFY2(kitRequests() - before <= KitRequests::MaxRequests,
            qPrintable(QString::number(kitRequests() - before)));
        QCOMPARE(kitRequests() - before, raised);
        QVERIFY(!RealtimePriority().raised());
        QVERIFY(!callsLog().contains("too many requests"));
    }

    // A burst longer than the limit drops the priority instead of ending the program.
    void overrunDropsThePriorityInsteadOfKilling()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(
            QCoreApplication::applicationFilePath(), { QString::fromLatin1(OverrunOption) });
        QVERIFY(child.waitForFinished(10000));
        const QByteArray output = child.readAllStandardOutput();
        if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 77) {
            QVERIFY(!qEnvironmentVariableIsSet("KAMT_EXPECT_REALTIME"));
            QSKIP("no real-time priority on this system");
        }
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
            qPrintable(QStringLiteral("killed by a signal: %1").arg(child.exitCode())));
        QVERIFY2(child.exitCode() == 0, output.constData());
    }

private:
    // Whether the priority comes from the stand-in service of realtimekit.sh, which logs the
    // calls it takes; if not, the test is skipped.
    [[nodiscard]] static bool throughKit()
    {
        if (qEnvironmentVariableIsSet("KAMT_RTKIT_CALLS"))
            return true;
        QTest::qSkip("not run through the stand-in service (realtimekit.sh)", __FILE__, __LINE__);
        return false;
    }
    static QByteArray callsLog()
    {
        QFile calls(qEnvironmentVariable("KAMT_RTKIT_CALLS"));
        if (!calls.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(calls.fileName()));
        return calls.readAll();
    }
    // The requests for real-time priority the service has taken so far.
    static int kitRequests()
    {
        int count = 0;
        for (const QByteArray& line : callsLog().split('\n'))
            count += line.startsWith("MakeThreadRealtime") ? 1 : 0;
        return count;
    }

    // Whether `urgent` holds the priority; if not, the test is skipped, or fails where the run
    // expects it to be had.
    [[nodiscard]] static bool held(const RealtimePriority& urgent)
    {
        if (urgent.raised())
            return true;
        if (qEnvironmentVariableIsSet("KAMT_EXPECT_REALTIME"))
            QTest::qFail("no real-time priority where it is expected", __FILE__, __LINE__);
        else
            QTest::qSkip("no real-time priority on this system", __FILE__, __LINE__);
        return false;
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], OverrunOption) == 0)
        return overrun(argc, argv);
    QCoreApplication app(argc, argv);
    TestRealtimePriority test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realtimepriority.moc"
