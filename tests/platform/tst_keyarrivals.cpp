// Matching the key presses noted on the program's own connection to the key events Qt hands
// over, with and without the server's time on them.

#include "KeyArrivals.h"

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
    // key events handed over, "key" (no server time) or "key@time" (with it), and what each
    // takes: a moment or "-" for nothing.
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
        QTest::newRow("stale arrival, before the square") << "38@5000 |"
                                                          << "38"
                                                          << "-";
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
        for (const QString& event : events.split(u' ')) {
            const std::optional<KeyArrivals::Arrival> arrival
                = keys.take(event.section(u'@', 0, 0).toUInt(), event.section(u'@', 1).toUInt());
            taken << (arrival ? QString::number(arrival->moment) : QStringLiteral("-"));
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
        QVERIFY(!keys.take(A, 1));
        QCOMPARE(keys.take(Space, 0)->moment, quint64(201'000));
    }
};

QTEST_APPLESS_MAIN(TestKeyArrivals)
#include "tst_keyarrivals.moc"
