// The arithmetic and the line texts of the timer standardization, without a window.

#include "Calibration.h"

#include <QTest>
#include <limits>

namespace {

using Ratios = std::array<double, CalibrationMeasurements>;

// Ten seconds before midnight, so that the longer rows below end on a later date: 12345 ms on, the
// time is 00:00:02.345 of the next day. Subtracting times of day alone would go wrong there.
const QDateTime Base(QDate(2026, 3, 10), QTime(23, 59, 50));

} // namespace

// The tests follow a measurement through the calculation: counter readings become a signed
// difference, clock readings become seconds, and the two give a ratio. Five ratios are summed up
// into a coefficient, and a second series is then judged against it. The expected texts use Polish
// wording, and the decimal separator is passed in, so the results do not hang on the machine's
// locale.
class TestCalibration : public QObject
{
    Q_OBJECT
private slots:
    void tickDifferenceIsSigned32Bit_data()
    {
        QTest::addColumn<quint32>("k0");
        QTest::addColumn<quint32>("k1");
        QTest::addColumn<qint32>("ticks");
        QTest::newRow("plain") << 1000u << 11010u << 10010;
        // 4096 ticks up to the wrap and 4096 after it make 8192: subtraction modulo 2^32 needs no
        // special case for the wrap.
        QTest::newRow("counter wraps between the readings") << 0xFFFFF000u << 0x00001000u << 8192;
        QTest::newRow("wrap right at the end") << 0xFFFFFFFFu << 0u << 1;
        QTest::newRow("no tick") << 77u << 77u << 0;
        // A difference of 2^31 no longer fits a signed 32-bit number and reads as INT_MIN, so the
        // longest interval that still reads correctly is 2^31 - 1 ticks.
        QTest::newRow("half the range reads as negative") << 0u << 0x80000000u << INT_MIN;
    }
    void tickDifferenceIsSigned32Bit()
    {
        QFETCH(quint32, k0);
        QFETCH(quint32, k1);
        QFETCH(qint32, ticks);
        QCOMPARE(tickDifference(k0, k1), ticks);
    }

    void clockSecondsCountTheWholeLength_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<double>("seconds");
        QTest::newRow("ten seconds") << qint64(10000) << 10.0;
        QTest::newRow("milliseconds") << qint64(5050) << 5.05;
        QTest::newRow("across midnight") << qint64(12345) << 12.345;
        QTest::newRow("a minute and ten seconds") << qint64(70000) << 70.0;
        QTest::newRow("an hour, a minute, 5.5 s") << qint64(3665500) << 3665.5;
        QTest::newRow("two days") << qint64(172800001) << 172800.001;
        QTest::newRow("none") << qint64(0) << 0.0;
        // A clock moved back gives a negative length, neither clamped to 0 nor made positive;
        // measurementTooShort is what turns such a value down.
        QTest::newRow("clock set back") << qint64(-1500) << -1.5;
    }
    void clockSecondsCountTheWholeLength()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(double, seconds);
        QCOMPARE(clockSeconds(Base, Base.addMSecs(elapsedMs)), seconds);
    }

    void tooShortWhenClockOrCounterStood_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint32>("ticks");
        QTest::addColumn<bool>("tooShort");
        QTest::newRow("both moved") << 10.0 << 10000 << false;
        // The smallest accepted pair: both values need only be above zero.
        QTest::newRow("one tick, one millisecond") << 0.001 << 1 << false;
        QTest::newRow("clock stood") << 0.0 << 16 << true;
        QTest::newRow("counter stood") << 0.015 << 0 << true;
        QTest::newRow("neither moved") << 0.0 << 0 << true;
        QTest::newRow("clock set back") << -0.5 << 10 << true;
        // The value tickDifference gives for half the counter's range. Being negative, it is
        // refused even though the clock moved on normally.
        QTest::newRow("counter half a range on") << 10.0 << INT_MIN << true;
    }
    void tooShortWhenClockOrCounterStood()
    {
        QFETCH(double, seconds);
        QFETCH(qint32, ticks);
        QFETCH(bool, tooShort);
        QCOMPARE(measurementTooShort(seconds, ticks), tooShort);
    }

    void summaryOfRatios_data()
    {
        QTest::addColumn<Ratios>("ratios");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("five equal ratios")
            << Ratios { 1001, 1001, 1001, 1001, 1001 }
            << QStringList { "Środkowa:     1001,00", "Średnia:      1001,00",
                   "Poprawność:   100,00", "Współczynnik: 1001,00" };
        // Sorted, the ratios are 990, 1000, 1000, 1001, 1003. The median is 1000, and the mean
        // leaves out the lowest and the highest: 3001 / 3 = 1000.33, where all five would give
        // 998.80. The median is 99.97 percent of that mean, and the coefficient is the median, not
        // the mean.
        QTest::newRow("median below the middle mean")
            << Ratios { 1000, 1000, 1001, 1003, 990 }
            << QStringList { "Środkowa:     1000,00", "Średnia:      1000,33",
                   "Poprawność:   99,97", "Współczynnik: 1000,00" };
        QTest::newRow("all zero") << Ratios {}
                                  << QStringList { "Środkowa:     0,00", "Średnia:      0,00",
                                         "Nie można wyznaczyć współczynnika",
                                         "Standaryzację czasu należy powtórzyć" };
        // The middle three are 0, 0 and 3, so the mean is 1, yet a zero median alone is enough to
        // refuse a coefficient.
        QTest::newRow("zero median")
            << Ratios { 0, 0, 0, 3, 3 }
            << QStringList { "Środkowa:     0,00", "Średnia:      1,00",
                   "Nie można wyznaczyć współczynnika", "Standaryzację czasu należy powtórzyć" };
        // One huge ratio swallows the small ones in the sum; the middle mean comes out negative.
        const double huge = 2147483647 / 0.001;
        // One tick in 86400 seconds, about 0.0000116, beside a ratio of about 2.1e12. Neighbouring
        // doubles of that size lie about 0.00024 apart, so adding a tiny ratio changes nothing.
        // Taking the largest and then the smallest off the sum leaves minus one tiny ratio,
        // printed as -0,00. The median is above zero here although it prints as 0,00.
        const double tiny = 1 / 86400.0;
        QTest::newRow("middle mean lost to rounding")
            << Ratios { huge, tiny, tiny, tiny, tiny }
            << QStringList { "Środkowa:     0,00", "Średnia:      -0,00",
                   "Nie można wyznaczyć współczynnika", "Standaryzację czasu należy powtórzyć" };
    }
    void summaryOfRatios()
    {
        QFETCH(Ratios, ratios);
        QFETCH(QStringList, lines);
        QCOMPARE(summaryLines(summarizeRatios(ratios), u','), lines);
    }

    void summaryKeepsTheRatiosInOrder()
    {
        // Finding the median takes the values in sorted order, 990, 1000, 1000, 1001, 1003, but
        // the caller's array must keep the order of measurement.
        const Ratios ratios { 1003, 990, 1000, 1001, 1000 };
        const Ratios copy = ratios;
        const RatioSummary summary = summarizeRatios(ratios);
        QCOMPARE(summary.median, 1000.0);
        QCOMPARE(ratios, copy);
    }

    void verdict_data()
    {
        QTest::addColumn<int>("clockMs");
        QTest::addColumn<QStringList>("lines");
        const QString success = "Standaryzacja zakończyła się pomyślnie";
        const QString repeat = "Standaryzację czasu należy powtórzyć";
        QTest::newRow("no error") << 5000 << QStringList { success, "Błąd wynosi 0" };
        // Five times 5.05 s is 25.25 s against 25 s by ticks: 0.25 / 25 is 1 percent, which still
        // passes. Sums of 5.05 are not exact in binary, so this row also requires that rounding
        // does not push the result over the limit.
        QTest::newRow("exactly 1, clock ahead") << 5050 << QStringList { success, "Błąd wynosi 1" };
        QTest::newRow("exactly 1, clock behind")
            << 4950 << QStringList { success, "Błąd wynosi 1" };
        // 25.255 s against 25 s is 1.02 percent. Whole numbers are printed without decimals, and
        // the next row shows "1,2" and not "1,20".
        QTest::newRow("just above 1") << 5051 << QStringList { repeat, "Błąd wynosi 1,02" };
        QTest::newRow("well above 1") << 5060 << QStringList { repeat, "Błąd wynosi 1,2" };
    }
    // Five verification measurements of 5000 ticks against a coefficient of 1000.
    void verdict()
    {
        QFETCH(int, clockMs);
        QFETCH(QStringList, lines);
        double sumS = 0;
        double sumT = 0;
        for (int i = 0; i < CalibrationMeasurements; ++i) {
            sumS += clockSeconds(Base, Base.addMSecs(clockMs));
            // 5000 ticks at 1000 per second are 5 s, so the tick total is 25 s in each row and the
            // clock alone varies.
            sumT += tickSeconds(5000, 1000);
        }
        QCOMPARE(verdictLines(verificationError(sumS, sumT), u','), lines);
    }

    void verdictWithoutTickTotal()
    {
        // The error is relative to the tick total, so a total of 0 gives an empty optional instead
        // of a division, and the verdict asks for a repeat.
        QVERIFY(!verificationError(25, 0));
        QCOMPARE(verdictLines(std::nullopt, u','),
            (QStringList { "Nie można wyznaczyć błędu", "Standaryzację czasu należy powtórzyć" }));
    }

    void numberLines_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("verification");
        QTest::addColumn<QString>("summary");
        QTest::newRow("comma") << QChar(u',') << "1000,100010001"
                               << "5,05 5,04495504495504"
                               << "Środkowa:     1000,10";
        QTest::newRow("point") << QChar(u'.') << "1000.100010001"
                               << "5.05 5.04495504495504"
                               << "Środkowa:     1000.10";
    }
    void numberLines()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, ratio);
        QFETCH(QString, verification);
        QFETCH(QString, summary);
        // 10000 ticks in 9.999 s give 1000.100010001 and a further run of digits. The ratio and
        // verification lines show up to 15 significant digits without trailing zeros, while the
        // summary rounds to two decimals.
        const double r = ticksPerSecond(10000, 9.999);
        QCOMPARE(ratioLine(r, separator), ratio);
        QCOMPARE(verificationLine(5.05, 5050, 1001, separator), verification);
        // Five equal ratios make the median equal to r, so the first line shows the same number in
        // the summary's own format.
        QCOMPARE(summaryLines(summarizeRatios({ r, r, r, r, r }), separator).first(), summary);
    }

    void promptsAndHeadings()
    {
        QCOMPARE(standardizationHeading(), "Standaryzacja krótkich odcinków czasu");
        QCOMPARE(standardizationPrompt(3), "(3) po ok. 10 sek. naciśnij [+]");
        // The empty first entry is part of the heading: it sets the verification apart from the
        // lines before it.
        QCOMPARE(
            verificationHeading(), (QStringList { "", "Weryfikacja krótkich odcinków czasu" }));
        QCOMPARE(verificationPrompt(5), "(5) po ok. 5 sek. naciśnij [+]");
    }
};

QTEST_GUILESS_MAIN(TestCalibration)
#include "tst_calibration.moc"
