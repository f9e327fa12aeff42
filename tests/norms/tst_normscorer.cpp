/*
 * Checks how NormScorer turns a result into 0 to 6 points by comparing it with six thresholds
 * loaded from the norm row of an age group and a test. Tests 0 to 3 have ascending rows and reward
 * low results, tests 4 and 5 have descending rows and reward high ones. A scorer keeps its
 * thresholds between calls and replaces them when a row is loaded, so the tests build their own
 * scorers and some call one twice to see what remains. Single values, the boundaries of the rows,
 * selections without a row and malformed rows are covered.
 */
#include "NormScorer.h"
#include "NormTable.h"
#include "core/Error.h"
#include "core/FloatConvert.h"

#include <QTest>
#include <cfloat>
#include <cmath>

using Thresholds = std::array<float, 6>;
// Lets the array travel in a QVariant, which the data columns and QFETCH need. The alias is
// required because the comma in std::array<float, 6> would split the macro's argument.
Q_DECLARE_METATYPE(Thresholds)

namespace QTest {
// Makes a failed QCOMPARE print the values, for example 0.209999993 for 0.21f. Nine significant
// digits are enough to tell any two different floats apart.
template <> char* toString(const Thresholds& t)
{
    QStringList values;
    for (float value : t)
        values << QString::number(value, 'g', 9);
    // Qt Test releases the returned string with delete[], so it must be a copy made by qstrdup.
    return qstrdup(qPrintable(values.join(u'/')));
}
} // namespace QTest

class TestNormScorer : public QObject
{
    Q_OBJECT
private slots:
    void bands_data()
    {
        QTest::addColumn<int>("ageGroup");
        QTest::addColumn<int>("test");
        QTest::addColumn<float>("result");
        QTest::addColumn<int>("points");

        // The float parameter converts whole numbers such as 74, since the type streamed into a
        // row has to match its column.
        auto row = [](const char* name, int ageGroup, int test, float result, int points) {
            QTest::newRow(name) << ageGroup << test << result << points;
        };
        // Simple reaction, 12 and younger: 0.21 0.24 0.26 0.29 0.30 0.33.
        row("simple 12: below T1", 12, 0, 0.2f, 6);
        // T1 and T2 both give 5: a result has to be better than T1 for 6 points, while each later
        // threshold still belongs to the band that it ends.
        row("simple 12: on T1", 12, 0, 0.21f, 5);
        row("simple 12: on T2", 12, 0, 0.24f, 5);
        row("simple 12: between T2 and T3", 12, 0, 0.25f, 4);
        row("simple 12: on T3", 12, 0, 0.26f, 4);
        row("simple 12: on T4", 12, 0, 0.29f, 3);
        row("simple 12: on T5", 12, 0, 0.30f, 2);
        row("simple 12: on T6", 12, 0, 0.33f, 1);
        row("simple 12: above T6", 12, 0, 0.34f, 0);
        // Complex reaction, 13 to 15: 0.28 to 0.60.
        row("complex 14: on T1", 14, 1, 0.28f, 5);
        row("complex 14: on T6", 14, 1, 0.6f, 1);
        row("complex 14: above T6", 14, 1, 0.61f, 0);
        // Piórkowski, 12 and younger, no division: 75 83 87 94 98 106.
        row("Piórkowski 12: below T1", 12, 2, 74, 6);
        row("Piórkowski 12: on T1", 12, 2, 75, 5);
        row("Piórkowski 12: on T2", 12, 2, 83, 5);
        row("Piórkowski 12: above T2", 12, 2, 84, 4);
        row("Piórkowski 12: on T6", 12, 2, 106, 1);
        row("Piórkowski 12: above T6", 12, 2, 107, 0);
        // Krzyżowy, 16 and older: 66 to 117.
        row("Krzyżowy 16: on T1", 16, 3, 66, 5);
        row("Krzyżowy 16: on T6", 16, 3, 117, 1);
        // The fraction counts: cut to 117, the result would score 1.
        row("Krzyżowy 16: just above T6", 16, 3, 117.5f, 0);
        // Divided attention, 12 and younger: 80 67 60 47 41 28.
        row("attention 12: above T1", 12, 4, 81, 6);
        // The row descends, so the bands are mirrored: 80 and 67 both give 5, and 66 drops to 4.
        row("attention 12: on T1", 12, 4, 80, 5);
        row("attention 12: on T2", 12, 4, 67, 5);
        row("attention 12: below T2", 12, 4, 66, 4);
        row("attention 12: on T3", 12, 4, 60, 4);
        row("attention 12: on T4", 12, 4, 47, 3);
        row("attention 12: on T5", 12, 4, 41, 2);
        row("attention 12: on T6", 12, 4, 28, 1);
        row("attention 12: below T6", 12, 4, 27, 0);
        row("attention 12: far above T1", 12, 4, 1000, 6);
        // Orientation, 16 and older: 86 74 68 56 50 38.
        row("orientation 16: above T1", 16, 5, 86.5f, 6);
        row("orientation 16: on T1", 16, 5, 86, 5);
        row("orientation 16: on T6", 16, 5, 38, 1);
        // Rounded to 38, the result would score 1.
        row("orientation 16: just below T6", 16, 5, 37.9f, 0);
        // Every threshold is positive.
        row("zero, lower is better", 14, 0, 0, 6);
        // Zero and negative results are scored and not refused. They lie below all thresholds,
        // which is best where lower is better and worst where higher is better.
        row("negative, lower is better", 16, 3, -1, 6);
        row("zero, higher is better", 14, 4, 0, 0);
        row("negative, higher is better", 16, 5, -1, 0);
        row("largest float, lower is better", 12, 2, FLT_MAX, 0);
        row("largest float, higher is better", 12, 5, FLT_MAX, 6);
    }
    void bands()
    {
        QFETCH(int, ageGroup);
        QFETCH(int, test);
        QFETCH(float, result);
        QFETCH(int, points);
        NormScorer scorer;
        QCOMPARE(scorer.ScoreResult(ageGroup, test, result), points);
    }

    // A result typed as the stored decimal equals its threshold and falls into the weaker
    // band; the nearest floats on either side fall into the two neighbouring bands.
    void everyThresholdAsTyped_data()
    {
        QTest::addColumn<int>("ageGroup");
        QTest::addColumn<int>("test");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("typed");
        for (int ageGroup : { 12, 14, 16 }) {
            for (int test = 0; test < 6; ++test) {
                // SkipEmptyParts drops the empty part that a closing slash leaves behind.
                const QStringList numbers = normRow(ageGroup, test).split(u'/', Qt::SkipEmptyParts);
                // Guards the index k - 1 used below.
                QCOMPARE(numbers.size(), 6);
                for (int k = 1; k <= 6; ++k) {
                    const int stored = numbers[k - 1].toInt();
                    // Norms of tests 0 and 1 are stored in hundredths: 30 gives 30 / 100 = 0 and
                    // 30 % 100 = 30, hence "0,30". Padding to two digits matters for a remainder
                    // below 10, where 105 has to become "1,05" and not "1,5".
                    const QString typed = test < 2 ? QStringLiteral("%1,%2")
                                                         .arg(stored / 100)
                                                         .arg(stored % 100, 2, 10, QChar(u'0'))
                                                   : QString::number(stored);
                    QTest::addRow("age %d, test %d, T%d = %s", ageGroup, test, k, qPrintable(typed))
                        << ageGroup << test << k << typed;
                }
            }
        }
    }
    void everyThresholdAsTyped()
    {
        QFETCH(int, ageGroup);
        QFETCH(int, test);
        QFETCH(int, k);
        QFETCH(QString, typed);
        // Parsed the way typed text is, so the test shows that the decimal text and the divided
        // norm give exactly the same float.
        const float onThreshold = tryStrToFloat(typed, u',').value();
        const bool ascending = test < 4;
        // One float step towards the better side, which is down for ascending rows and up for
        // descending ones. Both arguments are float, so the float overload is chosen and no value
        // lies between the result and the threshold.
        const float better = std::nextafter(onThreshold, ascending ? -INFINITY : INFINITY);
        const float weaker = std::nextafter(onThreshold, ascending ? INFINITY : -INFINITY);

        NormScorer scorer;
        // Only T1 shuts its own value out of the better band: on it 5, one step better 6. For k =
        // 3 the threshold and its better neighbour both give 7 - 3 = 4, and the weaker one gives 6
        // - 3 = 3.
        QCOMPARE(scorer.ScoreResult(ageGroup, test, onThreshold), k == 1 ? 5 : 7 - k);
        QCOMPARE(scorer.ScoreResult(ageGroup, test, better), k == 1 ? 6 : 7 - k);
        QCOMPARE(scorer.ScoreResult(ageGroup, test, weaker), 6 - k);
    }

    void reactionRowsAreDividedBeforeRounding()
    {
        NormScorer scorer;
        scorer.LoadNormRow(normRow(12, 0), 0);
        // Comparing arrays compares their floats exactly, unlike QCOMPARE on two single floats, so
        // even a difference in the last bit fails.
        QCOMPARE(scorer.Thresholds(), (Thresholds { 0.21f, 0.24f, 0.26f, 0.29f, 0.30f, 0.33f }));
        scorer.LoadNormRow(normRow(14, 1), 1);
        QCOMPARE(scorer.Thresholds(), (Thresholds { 0.28f, 0.36f, 0.40f, 0.48f, 0.52f, 0.60f }));
        // From test 2 on the stored numbers are used as they are, without division.
        scorer.LoadNormRow(normRow(14, 2), 2);
        QCOMPARE(scorer.Thresholds(), (Thresholds { 63, 70, 74, 82, 86, 94 }));
    }

    void thresholdsStartAtZero()
    {
        NormScorer scorer;
        // The rows of unknownSelectionKeepsThresholds that score nothing beforehand count on these
        // zeros.
        QCOMPARE(scorer.Thresholds(), Thresholds {});
    }

    void unknownSelectionKeepsThresholds_data()
    {
        QTest::addColumn<bool>("scoredBefore");
        QTest::addColumn<int>("ageGroup");
        QTest::addColumn<int>("test");
        QTest::addColumn<float>("result");
        QTest::addColumn<int>("points");
        // Six zeros: lower is better gives 6, 5, 0 for negative, zero, positive.
        QTest::newRow("zeros, age 13, negative") << false << 13 << 0 << -0.5f << 6;
        // The result equals the first threshold, which is zero as well, so it gets 5 and not 6.
        QTest::newRow("zeros, age 0, zero") << false << 0 << 2 << 0.0f << 5;
        QTest::newRow("zeros, age 15, positive") << false << 15 << 3 << 0.1f << 0;
        // With descending bands the outcome is reversed: positive 6, zero 5, negative 0.
        QTest::newRow("zeros, higher is better, positive") << false << 17 << 4 << 0.1f << 6;
        QTest::newRow("zeros, higher is better, zero") << false << 11 << 5 << 0.0f << 5;
        QTest::newRow("zeros, higher is better, negative") << false << 11 << 5 << -3.0f << 0;
        // After Krzyżowy, 16 and older (66 79 85 98 104 117).
        QTest::newRow("previous row, age 15") << true << 15 << 3 << 80.0f << 4;
        // Index 6 has no norm row but is scored as higher is better, and 80 is above the kept
        // first threshold 66. Index -1 is scored as lower is better, and 66 equals that threshold,
        // hence 5.
        QTest::newRow("previous row, test index 6 bands descending")
            << true << 16 << 6 << 80.0f << 6;
        QTest::newRow("previous row, test index -1 bands ascending")
            << true << 16 << -1 << 66.0f << 5;
    }
    void unknownSelectionKeepsThresholds()
    {
        QFETCH(bool, scoredBefore);
        QFETCH(int, ageGroup);
        QFETCH(int, test);
        QFETCH(float, result);
        QFETCH(int, points);
        NormScorer scorer;
        // Called only to load the row; the result 0 and its points do not matter. With this row
        // kept, 80 at age 15 lies between 79 and 85 and gives 4.
        if (scoredBefore)
            scorer.ScoreResult(16, 3, 0);
        // A copy, so that it cannot change along with the scorer.
        const Thresholds before = scorer.Thresholds();
        QCOMPARE(scorer.ScoreResult(ageGroup, test, result), points);
        QCOMPARE(scorer.Thresholds(), before);
    }

    void thresholdsKeepTheLastRowLoaded()
    {
        NormScorer scorer;
        scorer.ScoreResult(14, 4, 50);
        QCOMPARE(scorer.Thresholds(), (Thresholds { 87, 74, 68, 54, 48, 35 }));
        // Has to replace all six values, although the scale changes from whole numbers to
        // hundredths.
        scorer.ScoreResult(16, 0, 0.2f);
        QCOMPARE(scorer.Thresholds(), (Thresholds { 0.18f, 0.21f, 0.22f, 0.25f, 0.27f, 0.30f }));
    }

    void rowText_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<Thresholds>("thresholds");
        // A number counts only when a slash follows it, so the 7 is ignored here; with a closing
        // slash it is a seventh number and the row is refused.
        QTest::newRow("text after the last slash is ignored")
            << "1/2/3/4/5/6/7" << Thresholds { 1, 2, 3, 4, 5, 6 };
        QTest::newRow("a short row keeps the remaining thresholds")
            << "10/20/" << Thresholds { 10, 20, 30, 40, 50, 60 };
    }
    void rowText()
    {
        QFETCH(QString, row);
        QFETCH(Thresholds, thresholds);
        NormScorer scorer;
        // Supplies the values that a short second row has to leave alone: after "10/20/" the last
        // four are still 30 to 60.
        scorer.LoadNormRow("10/20/30/40/50/60/", 2);
        scorer.LoadNormRow(row, 2);
        QCOMPARE(scorer.Thresholds(), thresholds);
    }

    void malformedRowIsRefused_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("seven numbers") << "1/2/3/4/5/6/7/";
        QTest::newRow("empty number") << "1//3/4/5/6/";
        QTest::newRow("not a number") << "1/x/3/4/5/6/";
        QTest::newRow("negative number") << "1/-2/3/4/5/6/";
        // Forty nines are far above the largest float.
        QTest::newRow("beyond single precision") << "1/" + QString(40, u'9') + "/";
    }
    void malformedRowIsRefused()
    {
        QFETCH(QString, row);
        NormScorer scorer;
        scorer.LoadNormRow("10/20/30/40/50/60/", 2);
        QVERIFY_THROWS_EXCEPTION(Error, scorer.LoadNormRow(row, 2));
        // A refused row must not be loaded in part: the first number of "1/x/3/4/5/6/" is valid,
        // yet the first threshold stays 10.
        QCOMPARE(scorer.Thresholds(), (Thresholds { 10, 20, 30, 40, 50, 60 }));
    }

    void everyRowIsMonotonic()
    {
        for (int ageGroup : { 12, 14, 16 }) {
            for (int test = 0; test < 6; ++test) {
                NormScorer scorer;
                scorer.LoadNormRow(normRow(ageGroup, test), test);
                const Thresholds& t = scorer.Thresholds();
                // Reverse iterators turn a descending row into an ascending one, so the same check
                // serves both directions.
                QVERIFY(test < 4 ? std::is_sorted(t.begin(), t.end())
                                 : std::is_sorted(t.rbegin(), t.rend()));
                // is_sorted accepts equal values. In a sorted row these stand side by side, so
                // looking at neighbours finds any duplicate.
                QVERIFY(std::adjacent_find(t.begin(), t.end()) == t.end());
            }
        }
    }

    void testNamesInOrder()
    {
        // A name's position is the test index used for scoring, so another order would attach the
        // names to other norms.
        QCOMPARE(testNames(),
            QStringList({ "Reakcja prosta", "Reakcja złożona", "Piórkowski", "Krzyżowy",
                "Podzielność uwagi", "Orientacja - postrzeganie" }));
    }
};

// Only values are tested, so no application object is created.
QTEST_APPLESS_MAIN(TestNormScorer)
#include "tst_normscorer.moc"
