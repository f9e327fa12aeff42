// The display's frames from presented squares' onsets: the period fitted to the whole series,
// the spread of one-frame intervals, the frames no present made, and how far the onsets lie off
// the grid of frames.

#include "FrameFigures.h"

#include <QTest>

namespace {

// Onsets moved off their frame: (square's index, µs).
using Shifts = QList<QPair<int, int>>;

// Onsets `periodUs` apart from 1 s on, with each listed frame skipped and each listed onset
// moved by the jitter (µs); every square asked for 2 ms before its onset.
std::vector<PresentedSquare> series(
    int count, quint64 periodUs, const QList<int>& skipped, const Shifts& jitter = {})
{
    std::vector<PresentedSquare> squares;
    quint64 frame = 0;
    for (int i = 0; i < count; ++i) {
        while (skipped.contains(int(frame)))
            ++frame;
        qint64 onset = 1'000'000 + qint64(frame * periodUs);
        for (const auto& [index, by] : jitter)
            if (index == i)
                onset += by;
        squares.push_back({ quint64(onset) - 2000, quint64(onset) });
        ++frame;
    }
    return squares;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<PresentedSquare>)

class TestFrameFigures : public QObject
{
    Q_OBJECT
private slots:
    void figures_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("periodUs");
        QTest::addColumn<QList<int>>("skipped");
        QTest::addColumn<Shifts>("jitter");
        QTest::addColumn<double>("periodMs");
        QTest::addColumn<int>("missed");
        QTest::addColumn<double>("gridMs"); // at least, and within 0.1 ms
        QTest::addColumn<bool>("spread"); // the one-frame intervals spread

        QTest::newRow("60 Hz, every frame")
            << 300 << 16'667 << QList<int>() << Shifts() << 16.667 << 0 << 0.0 << false;
        QTest::newRow("144 Hz") << 300 << 6'944 << QList<int>() << Shifts() << 6.944 << 0 << 0.0
                                << false;
        QTest::newRow("one frame missed, two missed at once")
            << 300 << 16'667 << QList<int> { 50, 120, 121 } << Shifts() << 16.667 << 3 << 0.0
            << false;
        QTest::newRow("an onset 3 ms late stands off the grid")
            << 300 << 16'667 << QList<int>() << Shifts { { 150, 3000 } } << 16.667 << 0 << 3.0
            << true;
        QTest::newRow("an onset 7 ms late is no missed frame")
            << 300 << 16'667 << QList<int>() << Shifts { { 150, 7000 } } << 16.667 << 0 << 7.0
            << true;
    }
    void figures()
    {
        QFETCH(int, count);
        QFETCH(int, periodUs);
        QFETCH(QList<int>, skipped);
        QFETCH(Shifts, jitter);
        QFETCH(double, periodMs);
        QFETCH(int, missed);
        QFETCH(double, gridMs);
        QFETCH(bool, spread);

        const std::optional<FrameFigures> figures
            = frameFigures(series(count, quint64(periodUs), skipped, jitter));
        QVERIFY(figures);
        QCOMPARE(figures->onsets, count);
        QVERIFY2(qAbs(figures->periodMs - periodMs) < 0.01,
            qPrintable(QString::number(figures->periodMs)));
        QCOMPARE(figures->missed, missed);
        QVERIFY2(figures->gridMs >= gridMs - 0.1 && figures->gridMs <= gridMs + 0.1,
            qPrintable(QString::number(figures->gridMs)));
        QCOMPARE(figures->sdMs > 0.1, spread);
        QVERIFY(qAbs(figures->latencyMs - 2.0) < 1e-9);
        QVERIFY(qAbs(figures->maxLatencyMs - 2.0) < 1e-9);
    }

    void tooLittleToTell_data()
    {
        QTest::addColumn<std::vector<PresentedSquare>>("squares");
        QTest::newRow("nine squares") << series(9, 16'667, {});
        std::vector<PresentedSquare> backwards = series(20, 16'667, {});
        std::swap(backwards[4], backwards[5]);
        QTest::newRow("an onset before the one before it") << backwards;
        std::vector<PresentedSquare> still(20, PresentedSquare { 5, 10 });
        QTest::newRow("all at one moment") << still;
    }
    void tooLittleToTell()
    {
        QFETCH(std::vector<PresentedSquare>, squares);
        QVERIFY(!frameFigures(squares));
    }
};

QTEST_APPLESS_MAIN(TestFrameFigures)
#include "tst_framefigures.moc"
