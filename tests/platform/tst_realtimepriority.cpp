// Real-time priority for the waits of a timed reaction: taken and given back by the thread
// itself, or through the desktop's RealtimeKit service (realtimekit.sh runs this as an
// unprivileged user beside a stand-in for the service).

#include "RealtimePriority.h"

#include <QTest>
#include <sched.h>

class TestRealtimePriority : public QObject
{
    Q_OBJECT
private slots:
    void raisedForTheScopeOnly()
    {
        {
            int policy = -1;
            sched_param priority {};
            const RealtimePriority urgent;
            if (!urgent.raised()) {
                // Where the run expects it, it must have been had.
                QVERIFY(!qEnvironmentVariableIsSet("KAMT_EXPECT_REALTIME"));
                QSKIP("no real-time priority on this system");
            }
            policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK; // the service sets the flag
            QCOMPARE(sched_getparam(0, &priority), 0);
            QVERIFY(policy == SCHED_FIFO || policy == SCHED_RR);
            QVERIFY(priority.sched_priority > 0);
        }
        QCOMPARE(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_OTHER);
        // Taken again for the next square.
        const RealtimePriority again;
        QVERIFY(again.raised());
    }
};

QTEST_GUILESS_MAIN(TestRealtimePriority)
#include "tst_realtimepriority.moc"
