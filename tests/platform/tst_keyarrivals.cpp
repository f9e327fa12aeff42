// Matching the key presses noted on the program's own connection to the key events Qt hands
// over, with and without the server's time on them.

#include "timing/KeyArrivals.h"

#include <QTest>

namespace {

constexpr quint32 A = 38;
constexpr quint32 Space = 65;

} // namespace

class TestKeyArrivals : public QObject
{
    Q_OBJECT
private slots:
    // A script of arrivals "key@moment" (server time = moment / 1000), squares "|", then the
    // key events handed over, "key" (no server time) or "key@time" (with it), "r" after either
    // for a held key's repeat, and "|" for a square put up between two of them; and what each
    // takes: a moment, "-" for none (timed when it is
    // handled) or "x" for a copy of a press already taken (no key press at all).
    void take_data()
    {
        QTest::addColumn<QString>("arrivals");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("moments");
        QTest::newRow("matched") << "| 38@5000"
                                 << "38"
                                 << "5000";
        QTest::newRow("matched by the server's time") << "38@5000 | 38@7000"
                                                      << "38@5"
                                                      << "5000";
        QTest::newRow("two presses, in order") << "| 38@5000 38@5400"
                                               << "38 38"
                                               << "5000 5400";
        QTest::newRow("other keys between") << "| 65@4000 38@5000 65@6000"
                                            << "38 65"
                                            << "5000 6000";
        QTest::newRow("a taken key forgets the earlier ones") << "| 65@4000 38@5000"
                                                              << "38 65"
                                                              << "5000 -";
        QTest::newRow("repeat of a held key") << "| 38@5000 38@5500 38@5533"
                                              << "38 38 38"
                                              << "5000 5500 5533";
        QTest::newRow("press before the square, its copy after it") << "38@5000 |"
                                                                    << "38"
                                                                    << "5000";
        QTest::newRow("stale arrival, then the answer") << "38@5000 | 38@9000"
                                                        << "38"
                                                        << "9000";
        QTest::newRow("none of that key") << "| 65@5000"
                                          << "38"
                                          << "-";
        QTest::newRow("none at all") << "|"
                                     << "38 38@5"
                                     << "- -";
        QTest::newRow("server time of no arrival") << "| 38@5000"
                                                   << "38@6"
                                                   << "-";
        // The bridge hands a copy over again after the next square has gone up: it must not
        // answer that square.
        QTest::newRow("copy handed over twice, the second after the next square") << "| 65@5000"
                                                                                  << "65 | 65"
                                                                                  << "5000 x";
        QTest::newRow("copy handed over twice, the same square") << "| 65@5000"
                                                                 << "65 65"
                                                                 << "5000 x";
        QTest::newRow("stamped event handed over twice") << "| 65@5000"
                                                         << "65@5 | 65@5"
                                                         << "5000 x";
        // A press on its way when the square went up and the answer: the first copy takes the
        // answer's arrival (since the square), the second has no press left.
        QTest::newRow("an early press and the answer, both copies after the square")
            << "65@4000 | 65@5000"
            << "65 65"
            << "5000 x";
        QTest::newRow("a second press after the taken one, its copy after the next square")
            << "| 65@5000 65@5100"
            << "65 | 65"
            << "5000 5100";
        // The server notes no raw press for a held key's repeats.
        QTest::newRow("repeats of a held key without arrivals") << "| 65@5000"
                                                                << "65 65r"
                                                                << "5000 -";
    }
    void take()
    {
        QFETCH(QString, arrivals);
        QFETCH(QString, events);
        QFETCH(QString, moments);
        KeyArrivals keys;
        for (const QString& step : arrivals.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"|") {
                keys.startTrial();
                continue;
            }
            const quint64 moment = step.section(u'@', 1).toULongLong();
            keys.note({ step.section(u'@', 0, 0).toUInt(), quint32(moment / 1000), moment });
        }
        QStringList taken;
        for (QString event : events.split(u' ')) {
            if (event == u"|") {
                keys.startTrial();
                continue;
            }
            const bool repeat = event.endsWith(u'r');
            if (repeat)
                event.chop(1);
            const KeyArrivals::Match match = keys.take(
                event.section(u'@', 0, 0).toUInt(), event.section(u'@', 1).toUInt(), repeat);
            taken << (match.kind == KeyArrivals::Match::Arrived
                    ? QString::number(match.arrival.moment)
                    : match.kind == KeyArrivals::Match::Taken ? QStringLiteral("x")
                                                              : QStringLiteral("-"));
        }
        QCOMPARE(taken.join(u' '), moments);
    }

    // Only the most recent arrivals are kept; the newest ones still match.
    void keepsTheRecentArrivals()
    {
        KeyArrivals keys;
        keys.startTrial();
        for (quint64 i = 1; i <= 200; ++i)
            keys.note({ A, quint32(i), i * 1000 });
        keys.note({ Space, 201, 201'000 });
        QCOMPARE(keys.take(A, 1).kind, KeyArrivals::Match::Unseen);
        QCOMPARE(keys.take(Space, 0).arrival.moment, quint64(201'000));
    }
};

QTEST_APPLESS_MAIN(TestKeyArrivals)
#include "tst_keyarrivals.moc"
