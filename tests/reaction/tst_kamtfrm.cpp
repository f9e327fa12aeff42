// The calibration console: whole standardization runs on a scripted timeline of keys, tick
// counter and wall-clock readings, and the window with its menu and real key events.

#include "KamtFRM.h"
#include "ScriptedClock.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using Measurements = QList<std::pair<qint64, qint64>>; // (ticks, clock ms) of each measurement

constexpr quint64 Start = 1000;
constexpr quint64 Wrap = quint64(1) << 32;
const QDateTime WallStart(QDate(2026, 1, 1), QTime(9, 0));
const QString TooShort = QStringLiteral("Pomiar za krótki, powtórz go");

// A console whose clock and keys are scripted. `t` follows the scripted counter, `wall` the
// scripted wall clock.
struct Console
{
    explicit Console(quint64 start = Start, QWidget* mainWindow = nullptr)
        : clock(start)
        , form(clock, mainWindow)
        , t(start)
    {
        form.setDecimalSeparator(u',');
        clock.setTarget(form.memConsole);
    }

    // One measurement: the key comes `ticks` counter milliseconds after the previous one
    // while the wall clock moves on by `clockMs`; t0 is read when the previous one has ended.
    void measure(qint64 ticks, qint64 clockMs, int key = Qt::Key_Plus, const QString& text = "+")
    {
        clock.nowReading(wall);
        wall = wall.addMSecs(clockMs);
        clock.nowReading(wall);
        // A key at the moment of the previous one comes in the pass right after it.
        if (ticks == 0)
            clock.passBreak(t);
        t += ticks;
        clock.key(t, key, Qt::NoModifier, text);
    }
    void measure(const Measurements& measurements)
    {
        for (const auto& [ticks, clockMs] : measurements)
            measure(ticks, clockMs);
    }
    QStringList lines() const { return form.memConsole->toPlainText().split(u'\n'); }

    ScriptedClock clock;
    TfrmKAMT form;
    quint64 t;
    QDateTime wall = WallStart;
};

Measurements times(int n, qint64 ticks, qint64 clockMs)
{
    return Measurements(n, { ticks, clockMs });
}

QString prompt10(int i)
{
    return QStringLiteral("(%1) po ok. 10 sek. naciśnij [+]").arg(i);
}

QString prompt5(int i)
{
    return QStringLiteral("(%1) po ok. 5 sek. naciśnij [+]").arg(i);
}

// The lines of a whole run whose five standardization measurements all print `ratio` and
// whose five verification measurements all print `lengths`.
QStringList runLines(const QString& ratio, const QStringList& summary, const QString& lengths,
    const QStringList& verdict)
{
    QStringList lines { "Standaryzacja krótkich odcinków czasu" };
    for (int i = 1; i <= 5; ++i)
        lines << prompt10(i) << ratio;
    lines << summary << ""
          << "Weryfikacja krótkich odcinków czasu";
    for (int i = 1; i <= 5; ++i)
        lines << prompt5(i) << lengths;
    return lines << verdict;
}

const QStringList Success1001 = runLines("1001",
    { "Środkowa:     1001,00", "Średnia:      1001,00", "Poprawność:   100,00",
        "Współczynnik: 1001,00" },
    "5 5", { "Standaryzacja zakończyła się pomyślnie", "Błąd wynosi 0" });

const QStringList Summary1000 { "Środkowa:     1000,00", "Średnia:      1000,00",
    "Poprawność:   100,00", "Współczynnik: 1000,00" };

// The lines with `prompt` asked once more after a measurement that was too short.
QStringList withRetry(QStringList lines, const QString& prompt)
{
    const qsizetype at = lines.indexOf(prompt) + 1;
    lines.insert(at, prompt);
    lines.insert(at, TooShort);
    return lines;
}

// Records the order in which the console reads the clock and waits.
class LoggingClock : public ScriptedClock
{
public:
    using ScriptedClock::ScriptedClock;
    quint32 tickCount() override
    {
        log << "tick";
        return ScriptedClock::tickCount();
    }
    QDateTime now() override
    {
        log << "now";
        return ScriptedClock::now();
    }
    void processEvents() override
    {
        log << "poll";
        ScriptedClock::processEvents();
    }
    void waitForEvents(std::optional<quint32> deadline) override
    {
        log << "wait";
        ScriptedClock::waitForEvents(deadline);
    }
    QStringList log;
};

} // namespace

class TestKamtFrm : public QObject
{
    Q_OBJECT
private slots:
    void wholeRun_data()
    {
        QTest::addColumn<quint64>("start");
        QTest::addColumn<Measurements>("standardization");
        QTest::addColumn<Measurements>("verification");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("five equal ratios")
            << Start << times(5, 10010, 10000) << times(5, 5005, 5000) << Success1001;
        QTest::newRow("counter wraps in the first measurement")
            << Wrap - 3000 << times(5, 10010, 10000) << times(5, 5005, 5000) << Success1001;
        QTest::newRow("counter wraps in a verification measurement")
            << Wrap - 5 * 10010 - 2000 << times(5, 10010, 10000) << times(5, 5005, 5000)
            << Success1001;
        QTest::newRow("error of exactly 1 succeeds")
            << Start << times(5, 10000, 10000) << times(5, 5000, 5050)
            << runLines("1000", Summary1000, "5,05 5",
                   { "Standaryzacja zakończyła się pomyślnie", "Błąd wynosi 1" });
        QTest::newRow("error above 1 asks for a repeat")
            << Start << times(5, 10000, 10000) << times(5, 5000, 5060)
            << runLines("1000", Summary1000, "5,06 5",
                   { "Standaryzację czasu należy powtórzyć", "Błąd wynosi 1,2" });
        // Over a minute the whole length counts: 70 s, not the 10 s past the minute.
        QTest::newRow("measurements over a minute")
            << Start << times(5, 70000, 70000) << times(5, 65000, 65000)
            << runLines("1000", Summary1000, "65 65",
                   { "Standaryzacja zakończyła się pomyślnie", "Błąd wynosi 0" });
        QTest::newRow("fractional ratios")
            << Start << times(5, 10000, 9999) << times(5, 5000, 5000)
            << runLines("1000,100010001",
                   { "Środkowa:     1000,10", "Średnia:      1000,10", "Poprawność:   100,00",
                       "Współczynnik: 1000,10" },
                   "5 4,9995",
                   { "Standaryzacja zakończyła się pomyślnie", "Błąd wynosi 0,0100010001000044" });
    }
    void wholeRun()
    {
        QFETCH(quint64, start);
        QFETCH(Measurements, standardization);
        QFETCH(Measurements, verification);
        QFETCH(QStringList, lines);
        Console c(start);
        c.measure(standardization);
        c.measure(verification);
        c.form.StandardizeTime();
        QCOMPARE(c.lines(), lines);
        QVERIFY(c.clock.finished());
        QVERIFY(c.clock.nowReadingsUsed());
        QVERIFY(!c.form.running());
        QVERIFY(c.form.Testujczas1->isEnabled());
    }

    void ratiosKeepTheOrderOfMeasurement()
    {
        Console c;
        c.measure({ { 10030, 10000 }, { 9900, 10000 }, { 10000, 10000 }, { 10010, 10000 },
            { 10000, 10000 } });
        c.measure(times(5, 5000, 5000));
        c.form.StandardizeTime();
        QCOMPARE(c.form.Ratios, (std::array<double, 5> { 1003, 990, 1000, 1001, 1000 }));
        QCOMPARE(c.lines().mid(1, 10),
            (QStringList { prompt10(1), "1003", prompt10(2), "990", prompt10(3), "1000",
                prompt10(4), "1001", prompt10(5), "1000" }));
        QCOMPARE(c.lines().mid(11, 4),
            (QStringList { "Środkowa:     1000,00", "Średnia:      1000,33", "Poprawność:   99,97",
                "Współczynnik: 1000,00" }));
    }

    // A measurement during which the clock or the counter stood still is asked for again;
    // no divisor is ever zero and the run goes on to its verdict.
    void tooShortMeasurementIsAskedAgain_data()
    {
        QTest::addColumn<bool>("verification");
        QTest::addColumn<QList<int>>("retried");
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<qint64>("clockMs");
        QTest::newRow("clock stood: no clock time")
            << false << QList<int> { 3 } << qint64(10) << qint64(0);
        QTest::newRow("counter stood: zero ratio")
            << false << QList<int> { 3 } << qint64(0) << qint64(15);
        QTest::newRow("every ratio zero at first")
            << false << QList<int> { 1, 2, 3, 4, 5 } << qint64(0) << qint64(15);
        QTest::newRow("neither moved") << false << QList<int> { 1 } << qint64(0) << qint64(0);
        QTest::newRow("counter stood in verification")
            << true << QList<int> { 2 } << qint64(0) << qint64(15);
        QTest::newRow("every tick count zero at first: no tick sum")
            << true << QList<int> { 1, 2, 3, 4, 5 } << qint64(0) << qint64(15);
        QTest::newRow("clock stood in verification")
            << true << QList<int> { 5 } << qint64(10) << qint64(0);
    }
    void tooShortMeasurementIsAskedAgain()
    {
        QFETCH(bool, verification);
        QFETCH(QList<int>, retried);
        QFETCH(qint64, ticks);
        QFETCH(qint64, clockMs);
        Console c;
        QStringList lines = Success1001;
        for (int i = 1; i <= 10; ++i) {
            const bool second = i > 5;
            const int n = second ? i - 5 : i;
            if (second == verification && retried.contains(n)) {
                c.measure(ticks, clockMs);
                lines = withRetry(lines, second ? prompt5(n) : prompt10(n));
            }
            c.measure(second ? 5005 : 10010, second ? 5000 : 10000);
        }
        c.form.StandardizeTime();
        QCOMPARE(c.lines(), lines);
        QCOMPARE(c.form.Ratios, (std::array<double, 5> { 1001, 1001, 1001, 1001, 1001 }));
    }

    void clockAndCounterReadInOrderWithoutPolling()
    {
        LoggingClock clock(Start);
        TfrmKAMT form(clock);
        clock.setTarget(form.memConsole);
        clock.nowReading(WallStart);
        clock.nowReading(WallStart.addMSecs(10000));
        clock.key(Start + 10010, Qt::Key_Plus, Qt::NoModifier, "+");
        QVERIFY_THROWS_EXCEPTION(TimelineExhausted, form.StandardizeTime());
        // Clock then counter at the start; counter then clock at the end, right after the
        // wait; the second measurement starts at once.
        const QStringList& log = clock.log;
        QCOMPARE(log.mid(0, 2), (QStringList { "now", "tick" }));
        const qsizetype lastWait = log.lastIndexOf("wait");
        const qsizetype endOfFirst = log.lastIndexOf("wait", lastWait - 1);
        QCOMPARE(log.mid(endOfFirst + 1, lastWait - endOfFirst - 1),
            (QStringList { "tick", "now", "now", "tick" }));
        // Ten seconds of waiting took two blocking waits: one to the key, one for the events
        // already pending after it.
        QCOMPARE(log.count("wait"), 3);
        QCOMPARE(log.count("poll"), 0);
    }
};

QTEST_MAIN(TestKamtFrm)
#include "tst_kamtfrm.moc"
