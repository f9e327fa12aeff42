// The first way of timing a present's onset that works, learnt from the machine as the presents
// are timed: sources scripted as the readings they give, one per look.

#include "timing/OnsetChain.h"

#include <QTest>
#include <memory>

namespace {

// The moment handed to the chain as the present's return. It differs from the scripted moments, so
// an onset of 9000 shows that no source supplied one.
constexpr quint64 PresentReturned = 9000;

// A source that gives the readings of `script` in turn, "N" not yet, "U" unusable, "R" refused,
// "S5000" shown at 5000, and notes each look as `tag` in `log`.
OnsetChain::Source scripted(OnsetMethod method, const QString& script, QChar tag, QString& log)
{
    // Shared, so that copies of the lambda use up one script between them. The log is captured by
    // reference and must outlive the source.
    auto readings = std::make_shared<QStringList>(script.split(u' ', Qt::SkipEmptyParts));
    return { method, [readings, tag, &log] {
                log += tag;
                if (readings->isEmpty()) {
                    // No expected log contains this mark, so an extra look fails the comparison.
                    log += u'!'; // looked at more often than scripted
                    return OnsetReading { OnsetReading::Unusable };
                }
                const QString reading = readings->takeFirst();
                switch (reading.at(0).unicode()) {
                case u'N':
                    return OnsetReading { OnsetReading::NotYet };
                case u'U':
                    return OnsetReading { OnsetReading::Unusable };
                case u'R':
                    return OnsetReading { OnsetReading::Refused };
                }
                // What is left is a shown reading: "S5000" without its first letter gives 5000.
                return OnsetReading { OnsetReading::Shown, reading.mid(1).toULongLong() };
            } };
}

} // namespace

class TestOnsetChain : public QObject
{
    Q_OBJECT
private slots:
    // Each source's script ("-": the machine has no such source) and the looks after which a
    // present's deadline passes (0: never); then, for each present, the looks at the sources
    // ("s" statistics, "c" composition, "v" vertical blank, "p" a pause), the onset found, and
    // the method the next present is timed by.
    void onset_data()
    {
        QTest::addColumn<QString>("statistics");
        QTest::addColumn<QString>("composition");
        QTest::addColumn<QString>("verticalBlank");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<QStringList>("looks");
        QTest::addColumn<QStringList>("onsets");
        QTest::addColumn<QString>("then");
        QTest::newRow("statistics work")
            << "S5000 S15000"
            << "S6000"
            << "S7000" << 0 << QStringList { "s", "s" }
            << QStringList { "5000 frame statistics", "15000 frame statistics" }
            << "frame statistics";
        // Two readings of not yet cost a pause each, and the third look succeeds: s, p, s, p, s.
        // Lagging alone never moves the chain on to composition.
        QTest::newRow("statistics lag, then shown")
            << "N N S5000"
            << "S6000"
            << "S7000" << 0 << QStringList { "spsps" } << QStringList { "5000 frame statistics" }
            << "frame statistics";
        // A refusal passes to the next source within the same present and without a pause, hence
        // "sc". Composition then lags once, "pc", and gives 6000. The second present starts at
        // composition, so its log is just "c".
        QTest::newRow("statistics refused: composition for this present and the next")
            << "R"
            << "N S6000 S16000"
            << "S7000" << 0 << QStringList { "scpc", "c" }
            << QStringList { "6000 composition timing", "16000 composition timing" }
            << "composition timing";
        QTest::newRow("statistics refused after a look that lagged")
            << "N R"
            << "S6000"
            << "-" << 0 << QStringList { "spsc" } << QStringList { "6000 composition timing" }
            << "composition timing";
        QTest::newRow("statistics absent: composition first")
            << "-"
            << "S6000"
            << "S7000" << 0 << QStringList { "c" } << QStringList { "6000 composition timing" }
            << "composition timing";
        QTest::newRow("only the vertical blank works")
            << "R"
            << "R"
            << "S7000 S17000" << 0 << QStringList { "scv", "v" }
            << QStringList { "7000 vertical blank", "17000 vertical blank" } << "vertical blank";
        // Once every source has refused, the second present looks at nothing and takes the return
        // moment at once.
        QTest::newRow("everything refused")
            << "R"
            << "R"
            << "R" << 0 << QStringList { "scv", "" }
            << QStringList { "9000 after present", "9000 after present" } << "after present";
        QTest::newRow("no source at all")
            << "-"
            << "-"
            << "-" << 0 << QStringList { "" } << QStringList { "9000 after present" }
            << "after present";
        // The first present stops after its second look, with no further pause, and leaves "N
        // S15000" in the script. The second present lags once and is then shown on its second
        // look: that reading counts although the look also reaches the deadline.
        QTest::newRow("deadline passed: after the present this time, statistics kept")
            << "N N N S15000"
            << "S6000"
            << "-" << 2 << QStringList { "sps", "sps" }
            << QStringList { "9000 after present", "15000 frame statistics" } << "frame statistics";
        // With a deadline of one look there is no pause at all, and the first present falls back
        // to 9000.
        QTest::newRow("deadline passed at the first look")
            << "N S15000"
            << "S6000"
            << "-" << 1 << QStringList { "s", "s" }
            << QStringList { "9000 after present", "15000 frame statistics" } << "frame statistics";
        // Unlike a refusal, an unusable reading ends the search for this present: composition is
        // not looked at, and statistics are tried again for the next one.
        QTest::newRow("unusable: after the present this time, statistics kept")
            << "U S15000"
            << "S6000"
            << "-" << 0 << QStringList { "s", "s" }
            << QStringList { "9000 after present", "15000 frame statistics" } << "frame statistics";
        // Both rules in one present: the refusal drops statistics for good, while the unusable
        // reading costs composition only this onset. The next present therefore goes straight to
        // "c" and gets 16000.
        QTest::newRow("statistics refused, composition unusable this time")
            << "R"
            << "U S16000"
            << "-" << 0 << QStringList { "sc", "c" }
            << QStringList { "9000 after present", "16000 composition timing" }
            << "composition timing";
    }
    void onset()
    {
        QFETCH(QString, statistics);
        QFETCH(QString, composition);
        QFETCH(QString, verticalBlank);
        QFETCH(int, deadline);
        QFETCH(QStringList, looks);
        QFETCH(QStringList, onsets);
        QFETCH(QString, then);
        // Declared before the sources and the chain, so that it is destroyed after them: the
        // scripted lambdas keep a reference to it.
        QString log;
        std::vector<OnsetChain::Source> sources;
        // A source marked "-" is left out of the chain altogether, whereas one scripted "R" is
        // looked at once before it is dropped. The order of these additions is the order in which
        // the chain tries them.
        if (statistics != u"-")
            sources.push_back(scripted(OnsetMethod::FrameStatistics, statistics, u's', log));
        if (composition != u"-")
            sources.push_back(scripted(OnsetMethod::CompositionTiming, composition, u'c', log));
        if (verticalBlank != u"-")
            sources.push_back(scripted(OnsetMethod::VerticalBlank, verticalBlank, u'v', log));
        // One chain serves all presents of a row, so what it learns from one carries over to the
        // next.
        OnsetChain chain(std::move(sources));

        QStringList looked;
        QStringList found;
        for (qsizetype i = 0; i < onsets.size(); ++i) {
            // Starts both the expected looks and the deadline's count afresh for each present. The
            // scripts are not rewound: a present goes on where the one before stopped.
            log.clear();
            const auto deadlinePassed = [&] {
                // Pauses are logged too and must not count as looks: "sps" is three characters but
                // two looks. No real clock is involved, so the outcome does not depend on the
                // machine's speed.
                const qsizetype looksSoFar = log.size() - log.count(u'p');
                return deadline > 0 && looksSoFar >= deadline;
            };
            const OnsetChain::Onset onset
                = chain.onset(PresentReturned, deadlinePassed, [&] { log += u'p'; });
            looked << log;
            // Moment and method are joined into one string, such as "5000 frame statistics", to
            // match the table.
            found << QString::number(onset.moment) + u' ' + onsetMethodName(onset.method);
        }
        QCOMPARE(looked, looks);
        QCOMPARE(found, onsets);
        // Read after the last present, this is the method the chain would begin the next one with.
        // It can differ from that of the last onset, which may have fallen back to the return
        // moment.
        QCOMPARE(onsetMethodName(chain.current()), then);
    }

    // A present called at 10 000 µs with the tick count at 10 ms, returned at 30 000 µs with it at
    // 29 ms (a count a step behind, as a coarse one is): the square's tick count for an onset.
    void squareTick_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<quint64>("onset");
        QTest::addColumn<int>("tick"); // -1: none

        const auto row = [](const char* name, OnsetMethod method, quint64 onset, int tick) {
            QTest::newRow(name) << int(method) << onset << tick;
        };
        row("a frame after the call returned", OnsetMethod::FrameStatistics, 45'000, 29);
        row("a frame just as it returned", OnsetMethod::CompositionTiming, 30'000, 29);
        // The picture out before the call came back (Wine's present waits for it).
        row("a frame within the call", OnsetMethod::FrameStatistics, 20'000, 10);
        row("a frame before the call", OnsetMethod::FrameStatistics, 5'000, -1);
        row("a vertical blank after the call", OnsetMethod::VerticalBlank, 40'000, 29);
        // Shown somewhere within the call: a press during it may have come before the square.
        row("estimated from the call", OnsetMethod::AfterPresent, 20'000, 29);
    }
    void squareTick()
    {
        QFETCH(int, method);
        QFETCH(quint64, onset);
        QFETCH(int, tick);
        const std::optional<quint32> found
            = ::squareTick({ onset, OnsetMethod(method) }, { 10'000, 10, 30'000, 29 });
        QCOMPARE(found ? int(*found) : -1, tick);
    }
};

// No application object is needed, since the looks, the pauses and the deadline are all plain
// callables.
QTEST_APPLESS_MAIN(TestOnsetChain)
#include "tst_onsetchain.moc"
