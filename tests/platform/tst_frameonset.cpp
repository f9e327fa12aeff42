// A presented frame's onset from one look at DXGI's frame statistics or the compositor's timing:
// counts matched to the present, later samples counted back, figures of another clock refused.

#include "timing/FrameOnset.h"

#include <QTest>

namespace {

// In microseconds, like the moments below; 1/60 s is rounded up to a whole microsecond.
constexpr quint64 Period = 16'667; // 60 Hz
constexpr quint64 PresentedAt = 1'000'000;

// The switch has no default, so a compiler can warn about a kind added later. Refused leaves the
// switch and shares the final return, which gives the function a result for every value.
QString kindName(OnsetReading::Kind kind)
{
    switch (kind) {
    case OnsetReading::Shown:
        return QStringLiteral("shown");
    case OnsetReading::NotYet:
        return QStringLiteral("not yet");
    case OnsetReading::Unusable:
        return QStringLiteral("unusable");
    case OnsetReading::Refused:
        break;
    }
    return QStringLiteral("refused");
}

// "shown 1010000", or the kind alone for a reading without a moment.
QString described(const OnsetReading& reading)
{
    // The moment is printed only for a shown frame, so rows of the other kinds do not depend on
    // what that field holds.
    return reading.kind == OnsetReading::Shown ? QStringLiteral("shown %1").arg(reading.moment)
                                               : kindName(reading.kind);
}

} // namespace

// Both tables compare readings as text, which lets one column hold the kind and, where there is
// one, the moment.
class TestFrameOnset : public QObject
{
    Q_OBJECT
private slots:
    // Present number 10 (or as given) made at 1 s; the statistics looked at `now`.
    void statistics_data()
    {
        // The first column is the number of our own present; the next four fill FrameStatistics.
        // Counts are 32-bit and may wrap, moments are 64-bit microseconds.
        QTest::addColumn<quint32>("present");
        QTest::addColumn<quint32>("presentCount");
        QTest::addColumn<quint32>("presentRefreshCount");
        QTest::addColumn<quint32>("syncRefreshCount");
        QTest::addColumn<quint64>("syncMoment");
        QTest::addColumn<quint64>("period");
        QTest::addColumn<quint64>("now");
        QTest::addColumn<QString>("reading");
        QTest::newRow("shown at once") << 10u << 10u << 500u << 500u << quint64(1'010'000) << Period
                                       << quint64(1'012'000) << "shown 1010000";
        // The frame and the sample share refresh 501, so nothing is counted back: the onset is the
        // sample's moment, one period after 1,010,000.
        QTest::newRow("a refresh missed: shown one later")
            << 10u << 10u << 501u << 501u << quint64(1'026'667) << Period << quint64(1'030'000)
            << "shown 1026667";
        // The sample is 503 - 500 = 3 refreshes late, so the onset is 1,060,001 - 3 * 16,667 =
        // 1,010,000.
        QTest::newRow("sampled three vblanks after the frame")
            << 10u << 10u << 500u << 503u << quint64(1'060'001) << Period << quint64(1'070'000)
            << "shown 1010000";
        // The largest distance accepted in this table; the row with 60 refreshes is unusable
        // although its arithmetic would give the same onset.
        QTest::newRow("sampled 59 vblanks after the frame")
            << 10u << 10u << 500u << 559u << 1'010'000 + 59 * Period << Period << quint64(2'000'000)
            << "shown 1010000";
        QTest::newRow("the previous present still the last shown")
            << 10u << 9u << 499u << 499u << quint64(990'000) << Period << quint64(1'012'000)
            << "not yet";
        QTest::newRow("two presents behind") << 10u << 8u << 498u << 499u << quint64(990'000)
                                             << Period << quint64(1'012'000) << "not yet";
        // The statistics now describe present 11, so the refresh on which present 10 appeared can
        // no longer be read from them. Waiting would not help, hence unusable rather than not yet.
        QTest::newRow("a later present already shown")
            << 10u << 11u << 501u << 501u << quint64(1'026'667) << Period << quint64(1'030'000)
            << "unusable";
        // Unsigned subtraction, 500 - 505, would wrap to a huge count of refreshes, so a sample
        // older than the frame must not be counted back.
        QTest::newRow("sample's refresh count before the frame's")
            << 10u << 10u << 505u << 500u << quint64(1'010'000) << Period << quint64(1'012'000)
            << "unusable";
        QTest::newRow("refresh count jumps by more than a second")
            << 10u << 10u << 500u << 560u << 1'010'000 + 60 * Period << Period << quint64(2'100'000)
            << "unusable";
        // A period of zero would make three refreshes last no time and pass the sample's moment
        // off as the onset.
        QTest::newRow("refreshes to count back, no period")
            << 10u << 10u << 500u << 503u << quint64(1'060'001) << quint64(0) << quint64(1'070'000)
            << "unusable";
        QTest::newRow("moment before the present") << 10u << 10u << 500u << 500u << quint64(990'000)
                                                   << Period << quint64(1'012'000) << "unusable";
        QTest::newRow("moment after now") << 10u << 10u << 500u << 500u << quint64(1'013'000)
                                          << Period << quint64(1'012'000) << "unusable";
        // Counting back gives 1,043,334 - 2 * 16,667 = 1,010,000, which looks plausible, but the
        // sample itself lies after now. The sample's moment has to be checked too, not just the
        // result.
        QTest::newRow("sample after now, the frame's moment before it")
            << 10u << 10u << 500u << 502u << quint64(1'043'334) << Period << quint64(1'040'000)
            << "unusable";
        QTest::newRow("no sample moment") << 10u << 10u << 500u << 500u << quint64(0) << Period
                                          << quint64(1'012'000) << "unusable";
        // Modulo 2^32, present 1 is two after 0xFFFFFFFF, so ours is still to come. A plain
        // comparison would take the shown count for the later one.
        QTest::newRow("present count wrapped, the shown one not")
            << 1u << 0xFFFF'FFFFu << 500u << 500u << quint64(990'000) << Period
            << quint64(1'012'000) << "not yet";
        QTest::newRow("present count wrapped past ours")
            << 0xFFFF'FFFFu << 0u << 500u << 500u << quint64(1'026'667) << Period
            << quint64(1'030'000) << "unusable";
        // Zero is an ordinary count after a wrap, not a sign of missing statistics.
        QTest::newRow("present count wrapped to ours")
            << 0u << 0u << 500u << 500u << quint64(1'010'000) << Period << quint64(1'012'000)
            << "shown 1010000";
        // The difference 2 - 0xFFFFFFFF is 3 modulo 2^32, so three periods are taken off as usual.
        QTest::newRow("refresh count wrapped between frame and sample")
            << 10u << 10u << 0xFFFF'FFFFu << 2u << 1'010'000 + 3 * Period << Period
            << quint64(1'070'000) << "shown 1010000";
    }
    void statistics()
    {
        QFETCH(quint32, present);
        QFETCH(quint32, presentCount);
        QFETCH(quint32, presentRefreshCount);
        QFETCH(quint32, syncRefreshCount);
        QFETCH(quint64, syncMoment);
        QFETCH(quint64, period);
        QFETCH(quint64, now);
        QFETCH(QString, reading);
        // The braces fill the fields by position; three of them are quint32, so a swap among those
        // would still compile.
        const FrameStatistics stats { presentCount, presentRefreshCount, syncRefreshCount,
            syncMoment };
        QCOMPARE(described(onsetFromStatistics(present, PresentedAt, stats, period, now)), reading);
    }

    // A present made at 1 s after the compositor had composed 100 frames (or as given).
    void composition_data()
    {
        QTest::addColumn<quint64>("frameBefore");
        QTest::addColumn<quint64>("frame");
        QTest::addColumn<quint64>("frameDisplayed");
        QTest::addColumn<quint64>("displayedMoment");
        QTest::addColumn<quint64>("now");
        QTest::addColumn<QString>("reading");
        QTest::newRow("shown in the next frame")
            << quint64(100) << quint64(101) << quint64(101) << quint64(1'010'000)
            << quint64(1'012'000) << "shown 1010000";
        // A count of zero before the present is valid as long as the timing itself holds a frame.
        QTest::newRow("the first frame composed")
            << quint64(0) << quint64(1) << quint64(1) << quint64(1'010'000) << quint64(1'012'000)
            << "shown 1010000";
        // The compositor skips refreshes with nothing new: a later frame cannot be counted back.
        QTest::newRow("looked at two frames later")
            << quint64(100) << quint64(103) << quint64(103) << 1'010'000 + 2 * Period
            << quint64(1'050'000) << "unusable";
        // The moment belongs to frame 100, composed before the present. The unchanged frame count
        // decides, so this old moment does not make the reading unusable.
        QTest::newRow("not composed yet") << quint64(100) << quint64(100) << quint64(100)
                                          << quint64(993'000) << quint64(1'001'000) << "not yet";
        // Frame 101 is composed, but the last one displayed is 100, so the moment given is still
        // the older frame's.
        QTest::newRow("composed, not yet displayed")
            << quint64(100) << quint64(101) << quint64(100) << quint64(993'000)
            << quint64(1'005'000) << "not yet";
        QTest::newRow("frame count jumps by more than a second")
            << quint64(100) << quint64(161) << quint64(161) << 1'010'000 + 60 * Period
            << quint64(2'100'000) << "unusable";
        QTest::newRow("moment before the present")
            << quint64(100) << quint64(101) << quint64(101) << quint64(990'000)
            << quint64(1'012'000) << "unusable";
        QTest::newRow("moment after now") << quint64(100) << quint64(101) << quint64(101)
                                          << quint64(1'013'000) << quint64(1'012'000) << "unusable";
        QTest::newRow("no display moment") << quint64(100) << quint64(101) << quint64(101)
                                           << quint64(0) << quint64(1'012'000) << "unusable";
        // Here too the frame count equals the one before, but an all-zero timing is reported as
        // refused and not as not yet, so that a caller can tell missing figures from a frame still
        // to come.
        QTest::newRow("nothing filled in") << quint64(0) << quint64(0) << quint64(0) << quint64(0)
                                           << quint64(1'012'000) << "refused";
    }
    void composition()
    {
        QFETCH(quint64, frameBefore);
        QFETCH(quint64, frame);
        QFETCH(quint64, frameDisplayed);
        QFETCH(quint64, displayedMoment);
        QFETCH(quint64, now);
        QFETCH(QString, reading);
        const CompositionTiming timing { frame, frameDisplayed, displayedMoment };
        // Unlike the statistics, this takes no period, since a later frame is not counted back.
        QCOMPARE(described(onsetFromComposition(frameBefore, PresentedAt, timing, now)), reading);
    }
};

QTEST_APPLESS_MAIN(TestFrameOnset)
#include "tst_frameonset.moc"
