// The real clock's two counters, and an interval taken on them.

#include "clock/SystemClock.h"
#include "core/TrialTime.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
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

    // Where the clock knows no window system (Qt's offscreen platform), it names the ways every
    // system has, as estimates, before and after attaching; nothing better was refused.
    void waysWithoutAWindowSystem()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows picks its own ways whatever Qt's platform");
#endif
        SystemClock clock;
        QWidget window;
        window.show();
        for (int attached = 0; attached < 2; ++attached) {
            if (attached)
                clock.attach(window);
            const TimingWays ways = clock.ways();
            QCOMPARE(ways.onset.name, QStringLiteral("painted: okno namalowane, bez czasu klatki"));
            QVERIFY(!ways.onset.exact);
            QCOMPARE(ways.keys.name, QStringLiteral("handled event"));
            QVERIFY(!ways.keys.exact);
            QVERIFY(ways.refused.empty());
            QCOMPARE(ways.desktop.kind, DesktopKind::Other);
        }
        QCOMPARE(clock.ways().desktop.name, QGuiApplication::platformName());
        // No key wait on a connection of the clock's own: no priority asked for.
        QVERIFY(!clock.tryWaitPriority());
    }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
