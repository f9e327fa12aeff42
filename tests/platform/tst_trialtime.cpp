// The time arithmetic of a trial: whole milliseconds from the square's onset to a key, across a
// wrap of the tick counter, and the key pressed before the square was on the screen.

#include "core/TrialTime.h"

#include <QTest>

namespace {

// The last microsecond a clock counting in whole ticks reaches before it comes round to 0.
constexpr quint64 Top = quint64(0xFFFFFFFFu) * 1000;

} // namespace

class TestTrialTime : public QObject
{
    Q_OBJECT
private slots:
    void reactionMilliseconds_data()
    {
        QTest::addColumn<quint64>("onset");
        QTest::addColumn<quint64>("key");
        QTest::addColumn<std::optional<quint32>>("ms");
        using Ms = std::optional<quint32>;
        QTest::newRow("exact") << quint64(5000) << quint64(255000) << Ms(250);
        QTest::newRow("just under half") << quint64(999'700) << quint64(1'250'199) << Ms(250);
        QTest::newRow("half rounds up") << quint64(999'700) << quint64(1'250'200) << Ms(251);
        // Readings 0.9 ms apart that straddle a tick: truncating both would give 1 or 0.
        QTest::newRow("under a tick") << quint64(1'999'950) << quint64(2'000'850) << Ms(1);
        QTest::newRow("key at the onset") << quint64(7) << quint64(7) << Ms(0);
        QTest::newRow("tick counter wrap") << Top - 99'000 << quint64(200'000) << Ms(300);
        QTest::newRow("64-bit clock past 2^32 ms")
            << (quint64(1) << 42) << (quint64(1) << 42) + 412'400 << Ms(412);
        // Pressed before the square was on the screen: no time, however close.
        QTest::newRow("key a millisecond before")
            << quint64(2'001'000) << quint64(2'000'000) << Ms();
        QTest::newRow("key before, rounding to 0")
            << quint64(2'000'400) << quint64(2'000'000) << Ms();
        QTest::newRow("key a microsecond before")
            << quint64(2'000'001) << quint64(2'000'000) << Ms();
        QTest::newRow("key before, across a wrap") << quint64(300) << Top - 2'000 << Ms();
        QTest::newRow("64-bit clock, key before")
            << (quint64(1) << 42) << (quint64(1) << 42) - 9'000 << Ms();
        QTest::newRow("seconds before on a 64-bit clock")
            << quint64(900'000'000) << quint64(10'000) << Ms();
    }
    void reactionMilliseconds()
    {
        QFETCH(quint64, onset);
        QFETCH(quint64, key);
        QFETCH(std::optional<quint32>, ms);
        QCOMPARE(::reactionMilliseconds(onset, key), ms);
        QCOMPARE(isFalseStart(onset, key), !ms.has_value());
    }

    void microsecondsBetween_data()
    {
        QTest::addColumn<quint64>("from");
        QTest::addColumn<quint64>("to");
        QTest::addColumn<qint64>("micros");
        QTest::newRow("forward") << quint64(1000) << quint64(1250) << qint64(250);
        QTest::newRow("backward") << quint64(1250) << quint64(1000) << qint64(-250);
        QTest::newRow("forward across a wrap") << Top << quint64(1) << qint64(1001);
        QTest::newRow("backward across a wrap") << quint64(1) << Top << qint64(-1001);
    }
    void microsecondsBetween()
    {
        QFETCH(quint64, from);
        QFETCH(quint64, to);
        QFETCH(qint64, micros);
        QCOMPARE(::microsecondsBetween(from, to), micros);
    }
};

QTEST_GUILESS_MAIN(TestTrialTime)
#include "tst_trialtime.moc"
