// Interval arithmetic of the time seam and the real clock's two counters.

#include "SystemClock.h"

#include <QTest>
#include <thread>

class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void elapsedRoundsTheDifference_data()
    {
        QTest::addColumn<quint64>("from");
        QTest::addColumn<quint64>("to");
        QTest::addColumn<quint32>("ms");
        QTest::newRow("exact") << quint64(5000) << quint64(255000) << quint32(250);
        QTest::newRow("just under half") << quint64(999'700) << quint64(1'250'199) << quint32(250);
        QTest::newRow("half rounds up") << quint64(999'700) << quint64(1'250'200) << quint32(251);
        // Readings 0.9 ms apart that straddle a tick: truncating both would give 1 or 0.
        QTest::newRow("under a tick") << quint64(1'999'950) << quint64(2'000'850) << quint32(1);
        QTest::newRow("nothing") << quint64(7) << quint64(7) << quint32(0);
        // A clock counting in whole ticks wraps its microseconds with the 32-bit tick counter.
        const quint64 top = quint64(0xFFFFFFFFu) * 1000;
        QTest::newRow("tick counter wrap") << top - 99'000 << quint64(200'000) << quint32(300);
        QTest::newRow("to a moment before from")
            << quint64(2'001'000) << quint64(1'999'900) << quint32(0);
        QTest::newRow("just before, rounding to 0")
            << quint64(2'000'400) << quint64(2'000'000) << quint32(0);
        QTest::newRow("before, across a wrap") << quint64(300) << top - 2'000 << quint32(0);
    }
    void elapsedRoundsTheDifference()
    {
        QFETCH(quint64, from);
        QFETCH(quint64, to);
        QFETCH(quint32, ms);
        QCOMPARE(elapsedMilliseconds(from, to), ms);
    }

    void systemCountersAgree()
    {
        SystemClock clock;
        const quint64 micro = clock.microTicks();
        const quint32 tick = clock.tickCount();
        QVERIFY(quint32(tick - quint32(micro / 1000)) <= 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const quint32 ms = elapsedMilliseconds(micro, clock.microTicks());
        QVERIFY2(ms >= 20 && ms < 2000, qPrintable(QString::number(ms)));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
