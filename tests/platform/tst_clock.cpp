// The real clock's two counters, and an interval taken on them.

#include "clock/SystemClock.h"
#include "core/TrialTime.h"

#include <QTest>
#include <thread>

class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void systemCountersAgree()
    {
        SystemClock clock;
        const quint64 micro = clock.microTicks();
        const quint32 tick = clock.tickCount();
        QVERIFY(quint32(tick - quint32(micro / 1000)) <= 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::optional<quint32> ms = reactionMilliseconds(micro, clock.microTicks());
        QVERIFY(ms);
        QVERIFY2(*ms >= 20 && *ms < 2000, qPrintable(QString::number(*ms)));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
