// The moments display servers report, turned into the moments a reaction is timed by: pure
// arithmetic, the same for every server.

#include "timing/DisplayMoments.h"

#include <QTest>

// In these tables a result never lies after the arrival or the current moment given; a stamp or
// frame time can only move it earlier.
class TestDisplayMoments : public QObject
{
    Q_OBJECT
private slots:
    // An X server's key stamps (see tst_directdisplay for the arrivals themselves).
    void arrivalIsHeldToTheServerStamp_data()
    {
        QTest::addColumn<quint64>("arrival"); // microseconds
        QTest::addColumn<quint32>("serverTime"); // milliseconds
        QTest::addColumn<quint64>("stampLag");
        QTest::addColumn<quint64>("moment");
        QTest::newRow("within the stamp")
            << quint64(1'000'400) << 1000u << quint64(0) << quint64(1'000'400);
        // Stamp 1000 covers 1,000,000 to 1,000,999 µs, so the latest moment allowed is the start
        // of the next millisecond, (1000 + 1) * 1000 = 1,001,000.
        QTest::newRow("just after it")
            << quint64(1'001'200) << 1000u << quint64(0) << quint64(1'001'000);
        QTest::newRow("held up") << quint64(1'003'700) << 1000u << quint64(0) << quint64(1'001'000);
        // The lag is added to that limit: 1,001,000 + 1000 = 1,002,000, still before the arrival,
        // so the limit is the result.
        QTest::newRow("coarse server clock")
            << quint64(1'003'700) << 1000u << quint64(1000) << quint64(1'002'000);
        QTest::newRow("stamp after arrival")
            << quint64(1'000'400) << 1001u << quint64(0) << quint64(1'000'400);
        // The stamp is four seconds away from the arrival, too far to be the same clock, so the
        // arrival stands unchanged.
        QTest::newRow("another clock")
            << quint64(5'000'000) << 1000u << quint64(0) << quint64(5'000'000);
        const quint64 wrap = quint64(1) << 32; // ms
        // The stamp holds only the low 32 bits of the milliseconds. The arrival is just past the
        // wrap, so the stamp means wrap - 1, and its limit is wrap * 1000.
        QTest::newRow("32-bit wrap")
            << (wrap + 2) * 1000 + 500 << 0xFFFFFFFFu << quint64(0) << wrap * 1000;
    }
    void arrivalIsHeldToTheServerStamp()
    {
        QFETCH(quint64, arrival);
        QFETCH(quint32, serverTime);
        QFETCH(quint64, stampLag);
        QFETCH(quint64, moment);
        QCOMPARE(stampBound(arrival, serverTime, stampLag), moment);
    }

    // The Present extension's frame times.
    void frameMoment_data()
    {
        QTest::addColumn<quint8>("mode"); // the Present extension's: 2 skipped
        QTest::addColumn<quint64>("ust");
        QTest::addColumn<quint64>("arrival");
        QTest::addColumn<quint64>("moment");
        QTest::newRow("copied") << quint8(0) << quint64(5'000'000) << quint64(5'000'300)
                                << quint64(5'000'000);
        QTest::newRow("flipped") << quint8(1) << quint64(5'000'000) << quint64(5'000'300)
                                 << quint64(5'000'000);
        // Zero stands for a skipped frame, even though a usable frame time was given.
        QTest::newRow("skipped") << quint8(2) << quint64(5'000'000) << quint64(5'000'300)
                                 << quint64(0);
        QTest::newRow("no frame time")
            << quint8(0) << quint64(0) << quint64(5'000'300) << quint64(5'000'300);
        QTest::newRow("frame after the arrival")
            << quint8(0) << quint64(5'000'400) << quint64(5'000'300) << quint64(5'000'300);
        QTest::newRow("another clock")
            << quint8(0) << quint64(1'000'000) << quint64(5'000'300) << quint64(5'000'300);
    }
    void frameMoment()
    {
        QFETCH(quint8, mode);
        QFETCH(quint64, ust);
        QFETCH(quint64, arrival);
        QFETCH(quint64, moment);
        // The leading :: is needed because this slot has the same name as the function under test
        // and would hide it.
        QCOMPARE(::frameMoment(mode == 2, ust, arrival), moment);
    }

    // A Wayland compositor's key stamps.
    void stampMoment_data()
    {
        QTest::addColumn<quint32>("stamp"); // ms
        QTest::addColumn<quint64>("now"); // µs
        QTest::addColumn<quint64>("moment");
        // The middle of the stamped millisecond is taken: 1000 * 1000 + 500 = 1,000,500.
        QTest::newRow("handled later") << 1000u << quint64(1'004'000) << quint64(1'000'500);
        // The middle, 1,000,500, would lie after now, so now is the result.
        QTest::newRow("within the stamp") << 1000u << quint64(1'000'300) << quint64(1'000'300);
        QTest::newRow("no stamp") << 0u << quint64(1'004'000) << quint64(1'004'000);
        QTest::newRow("stamp after now") << 1005u << quint64(1'004'000) << quint64(1'004'000);
        QTest::newRow("another clock") << 1000u << quint64(9'000'000) << quint64(9'000'000);
        const quint64 wrap = quint64(1) << 32; // ms
        // With now three milliseconds past the wrap, the stamp belongs to wrap - 1, and the half
        // millisecond is added to that.
        QTest::newRow("32-bit wrap") << 0xFFFFFFFFu << (wrap + 3) * 1000 << (wrap - 1) * 1000 + 500;
    }
    void stampMoment()
    {
        QFETCH(quint32, stamp);
        QFETCH(quint64, now);
        QFETCH(quint64, moment);
        QCOMPARE(::stampMoment(stamp, now), moment);
    }
};

QTEST_APPLESS_MAIN(TestDisplayMoments)
#include "tst_displaymoments.moc"
