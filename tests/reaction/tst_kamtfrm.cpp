// The calibration console: whole standardization runs on a scripted timeline of keys, tick
// counter and wall-clock readings, and the window with its menu and real key events.

#include "KamtFRM.h"
#include "ScriptedClock.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

namespace {

using Measurements = QList<std::pair<qint64, qint64>>; // (ticks, clock ms) of each measurement

constexpr quint64 Start = 1000;
// The tick counter is 32 bits wide, as tickCount() returns quint32, and goes back to 0 at this
// value, while the script keeps its own time in 64 bits. A start just below it makes the counter
// wrap in the middle of a run.
constexpr quint64 Wrap = quint64(1) << 32;
const QDateTime WallStart(QDate(2026, 1, 1), QTime(9, 0));
const QString TooShort = QStringLiteral("Pomiar za krótki, powtórz go");

// A console whose clock and keys are scripted. `t` follows the scripted counter, `wall` the
// scripted wall clock.
struct Console
{
    // The form is built on the scripted clock, and the clock can get its target only afterwards,
    // because the memo that receives the keys belongs to the form. The separator is set to a comma
    // because the expected lines are written with one.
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
        // Each measurement scripts two wall-clock readings, one for its start and one for its end.
        // The start repeats the end of the previous measurement, so no wall time passes between
        // two measurements.
        clock.nowReading(wall);
        wall = wall.addMSecs(clockMs);
        clock.nowReading(wall);
        // A key at the moment of the previous one comes in the pass right after it.
        if (ticks == 0)
            clock.passBreak(t);
        // The key is placed at an absolute time, so `t` has to add up: from 1000, measurements of
        // 10010 ticks put the keys at 11010, 21020, 31030 and so on.
        t += ticks;
        clock.key(t, key, Qt::NoModifier, text);
    }
    void measure(const Measurements& measurements)
    {
        for (const auto& [ticks, clockMs] : measurements)
            measure(ticks, clockMs);
    }
    // An empty console gives a list with one empty string, not an empty list.
    QStringList lines() const { return form.memConsole->toPlainText().split(u'\n'); }

    // The order of the members matters: the clock is declared before the form, so it exists when
    // the form's constructor takes it and is destroyed after the form.
    ScriptedClock clock;
    TfrmKAMT form;
    quint64 t;
    QDateTime wall = WallStart;
};

Measurements times(int n, qint64 ticks, qint64 clockMs)
{
    // The parentheses select the constructor that takes a count, giving n copies of one pair.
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
    // With a summary of four lines and a verdict of two, a run has 29 lines: the heading at 0,
    // prompts and ratios at 1 to 10, the summary at 11 to 14, an empty line, the second heading,
    // ten verification lines and the verdict.
    QStringList lines { "Standaryzacja krótkich odcinków czasu" };
    for (int i = 1; i <= 5; ++i)
        lines << prompt10(i) << ratio;
    lines << summary << ""
          << "Weryfikacja krótkich odcinków czasu";
    for (int i = 1; i <= 5; ++i)
        lines << prompt5(i) << lengths;
    return lines << verdict;
}

// 10010 ticks in 10000 ms make 1001 ticks per second of clock time. In the verification 5005 ticks
// divided by 1001 give 5 s, the same as the 5000 ms of the clock, so the error is 0.
const QStringList Success1001 = runLines("1001",
    { "Środkowa:     1001,00", "Średnia:      1001,00", "Poprawność:   100,00",
        "Współczynnik: 1001,00" },
    "5 5", { "Standaryzacja zakończyła się pomyślnie", "Błąd wynosi 0" });

const QStringList Summary1000 { "Środkowa:     1000,00", "Średnia:      1000,00",
    "Poprawność:   100,00", "Współczynnik: 1000,00" };

// The lines with `prompt` asked once more after a measurement that was too short.
QStringList withRetry(QStringList lines, const QString& prompt)
{
    // Inserting twice at the same index puts the later line first, so the result reads prompt,
    // TooShort, prompt, ratio. The prompt must occur in the lines: for a missing one indexOf gives
    // -1 and both lines would land at the top.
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
    // Each override writes its entry before it passes the call on, so a wait that ends in an
    // exception is still in the log.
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

// Qt Test runs each test slot once for every row that the slot of the same name ending in _data
// adds, or once if there is none. The tests build their own clock and form, so rows share no state
// and can run alone.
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
        // The counter starts 3000 below 2^32 and reads 7010 at the first key. Subtracted modulo
        // 2^32 this gives the 10010 ticks that passed; a plain difference would be negative.
        QTest::newRow("counter wraps in the first measurement")
            << Wrap - 3000 << times(5, 10010, 10000) << times(5, 5005, 5000) << Success1001;
        // The five standardization measurements take 5 * 10010 ticks, which leaves the counter
        // 2000 below 2^32 when the verification begins. Its first measurement wraps and ends at
        // 3005.
        QTest::newRow("counter wraps in a verification measurement")
            << Wrap - 5 * 10010 - 2000 << times(5, 10010, 10000) << times(5, 5005, 5000)
            << Success1001;
        // The verification prints the clock's seconds first and then the ticks divided by the
        // coefficient. The error is their difference as a percentage of the tick side: 0.05 of 5
        // is exactly 1, which still counts as success.
        QTest::newRow("error of exactly 1 succeeds")
            << Start << times(5, 10000, 10000) << times(5, 5000, 5050)
            << runLines("1000", Summary1000, "5,05 5",
                   { "Standaryzacja zakończyła się pomyślnie", "Błąd wynosi 1" });
        // Here 0.06 of 5 gives 1.2 percent, just past the limit, and the verdict changes.
        QTest::newRow("error above 1 asks for a repeat")
            << Start << times(5, 10000, 10000) << times(5, 5000, 5060)
            << runLines("1000", Summary1000, "5,06 5",
                   { "Standaryzację czasu należy powtórzyć", "Błąd wynosi 1,2" });
        // Over a minute the whole length counts: 70 s, not the 10 s past the minute.
        QTest::newRow("measurements over a minute")
            << Start << times(5, 70000, 70000) << times(5, 65000, 65000)
            << runLines("1000", Summary1000, "65 65",
                   { "Standaryzacja zakończyła się pomyślnie", "Błąd wynosi 0" });
        // 10000 ticks in 9999 ms give a ratio that is printed in full on its own line but with two
        // decimals in the summary. The last digits of the error come from double rounding, so even
        // a harmless reordering of the floating-point operations can change this row's text.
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
        // The whole script is queued before the run starts, because StandardizeTime() returns only
        // when the run is over. Both calls continue the same `t` and `wall`, so the verification
        // follows the standardization directly.
        c.measure(standardization);
        c.measure(verification);
        c.form.StandardizeTime();
        QCOMPARE(c.lines(), lines);
        // The printed lines alone could not show whether the run stopped short of the scripted
        // events or readings, so the clock is asked as well.
        QVERIFY(c.clock.finished());
        QVERIFY(c.clock.nowReadingsUsed());
        QVERIFY(!c.form.running());
        QVERIFY(c.form.Testujczas1->isEnabled());
    }

    void ratiosKeepTheOrderOfMeasurement()
    {
        Console c;
        // The ratios are 1003, 990, 1000, 1001 and 1000, deliberately neither sorted nor equal, so
        // the median, the plain mean and the mean without extremes all differ.
        c.measure({ { 10030, 10000 }, { 9900, 10000 }, { 10000, 10000 }, { 10010, 10000 },
            { 10000, 10000 } });
        c.measure(times(5, 5000, 5000));
        c.form.StandardizeTime();
        // Finding the median needs the values in order of size, but sorting Ratios itself would
        // lose the order in which they were measured.
        QCOMPARE(c.form.Ratios, (std::array<double, 5> { 1003, 990, 1000, 1001, 1000 }));
        QCOMPARE(c.lines().mid(1, 10),
            (QStringList { prompt10(1), "1003", prompt10(2), "990", prompt10(3), "1000",
                prompt10(4), "1001", prompt10(5), "1000" }));
        // The mean leaves out one largest and one smallest ratio: (1000 + 1000 + 1001) / 3 is
        // 1000.33, while all five would give 998.8. The coefficient on the last line is the median
        // 1000, not this mean, and 1000 / 1000.33 gives the 99.97 percent.
        QCOMPARE(c.lines().mid(11, 4),
            (QStringList { "Środkowa:     1000,00", "Średnia:      1000,33", "Poprawność:   99,97",
                "Współczynnik: 1000,00" }));
    }

    // A measurement during which the clock or the counter stood still is asked for again;
    // no divisor is ever zero and the run goes on to its verdict.
    void tooShortMeasurementIsAskedAgain_data()
    {
        // The column `verification` selects the half of the run and `retried` the measurements,
        // numbered 1 to 5 in that half, that first go wrong with the given ticks and clock time.
        QTest::addColumn<bool>("verification");
        QTest::addColumn<QList<int>>("retried");
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<qint64>("clockMs");
        // Ticks are divided by clock time to get the ratio, so a clock time of 0 would be a
        // division by zero.
        QTest::newRow("clock stood: no clock time")
            << false << QList<int> { 3 } << qint64(10) << qint64(0);
        // Zero ticks make a ratio of 0, which would print normally but could later serve as the
        // coefficient that the verification divides by.
        QTest::newRow("counter stood: zero ratio")
            << false << QList<int> { 3 } << qint64(0) << qint64(15);
        QTest::newRow("every ratio zero at first")
            << false << QList<int> { 1, 2, 3, 4, 5 } << qint64(0) << qint64(15);
        QTest::newRow("neither moved") << false << QList<int> { 1 } << qint64(0) << qint64(0);
        QTest::newRow("counter stood in verification")
            << true << QList<int> { 2 } << qint64(0) << qint64(15);
        // The error is taken relative to the tick side of the verification, so five tick counts of
        // 0 would leave nothing to divide by.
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
        // The loop builds the script and the expected text together. For a retried number it
        // queues the short measurement in front of the good one and adds the retry lines to a
        // normal run.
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
        // The short measurements must leave no trace: the array holds just the five good ratios,
        // with no zero and no gap.
        QCOMPARE(c.form.Ratios, (std::array<double, 5> { 1001, 1001, 1001, 1001, 1001 }));
    }

    void clockAndCounterReadInOrderWithoutPolling()
    {
        LoggingClock clock(Start);
        TfrmKAMT form(clock);
        clock.setTarget(form.memConsole);
        // The script has two clock readings and one key, enough for the first measurement alone.
        // The second one starts and then finds no more events.
        clock.nowReading(WallStart);
        clock.nowReading(WallStart.addMSecs(10000));
        clock.key(Start + 10010, Qt::Key_Plus, Qt::NoModifier, "+");
        // Running out of script is the expected end here, and it leaves the log to be examined.
        // Several tests below end a run in the same way instead of scripting all ten measurements.
        QVERIFY_THROWS_EXCEPTION(TimelineExhausted, form.StandardizeTime());
        // Clock then counter at the start; counter then clock at the end, right after the
        // wait; the second measurement starts at once.
        const QStringList& log = clock.log;
        QCOMPARE(log.mid(0, 2), (QStringList { "now", "tick" }));
        // The last wait belongs to the second measurement, the one in which the script ran out.
        // The wait before it ended the first measurement, so the entries between the two are the
        // end of one measurement and the start of the next.
        const qsizetype lastWait = log.lastIndexOf("wait");
        const qsizetype endOfFirst = log.lastIndexOf("wait", lastWait - 1);
        QCOMPARE(log.mid(endOfFirst + 1, lastWait - endOfFirst - 1),
            (QStringList { "tick", "now", "now", "tick" }));
        // Ten seconds of waiting took two blocking waits: one to the key, one for the events
        // already pending after it.
        QCOMPARE(log.count("wait"), 3);
        // A loop that polled would also pass the checks on order above, but would keep the
        // processor busy for the whole ten seconds.
        QCOMPARE(log.count("poll"), 0);
    }

    void keyTypedBeforeTheRunEndsTheFirstWaitAtOnce()
    {
        Console c;
        // The key is set before the run starts and must still be pending at the first wait, since
        // the run does not discard it.
        c.form.FormKeyPress(u'x');
        // The clock readings of the first measurement, which that key ends at once.
        c.clock.nowReading(c.wall);
        c.clock.nowReading(c.wall);
        // This is the repeated first measurement. It needs its own key, because the early one was
        // used up by the wait that it ended.
        c.measure(10010, 10000);
        QVERIFY_THROWS_EXCEPTION(TimelineExhausted, c.form.StandardizeTime());
        QCOMPARE(c.lines(),
            (QStringList { "Standaryzacja krótkich odcinków czasu", prompt10(1), TooShort,
                prompt10(1), "1001", prompt10(2) }));
        // The exception leaves StandardizeTime() in the middle of a run, so the running state has
        // to be reset on that way out too.
        QVERIFY(!c.form.running());
    }

    void twoKeysInOnePassKeepTheLater()
    {
        Console c;
        QString pendingInThatPass;
        c.measure(10010, 10000, Qt::Key_A, "a");
        // measure() has already moved c.t to the time of A, so B arrives at the same moment and in
        // the same pass.
        c.clock.key(c.t, Qt::Key_B, Qt::NoModifier, "b");
        // The action is queued behind both keys, so it sees the pending key before the wait takes
        // it.
        c.clock.action(c.t, [&] { pendingInThatPass = c.form.PendingKey; });
        c.measure(10010, 10000);
        QVERIFY_THROWS_EXCEPTION(TimelineExhausted, c.form.StandardizeTime());
        QCOMPARE(pendingInThatPass, "b");
        // Both keys ended one wait; the second measurement waited for its own key.
        QCOMPARE(c.lines().mid(1),
            (QStringList { prompt10(1), "1001", prompt10(2), "1001", prompt10(3) }));
        // Had one of the two keys stayed pending, the second measurement would have ended after 0
        // ticks and printed TooShort instead of 1001.
        QCOMPARE(c.form.PendingKey, QString());
    }

    void onlyKeysTypingACharacterEndAWait_data()
    {
        // What decides is the text of the key event, not the key code: Enter and Esc carry a
        // control character and end the wait, while Shift, arrows and function keys carry none.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ends");
        QTest::newRow("letter") << int(Qt::Key_Q) << "q" << true;
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << true;
        QTest::newRow("plus") << int(Qt::Key_Plus) << "+" << true;
        QTest::newRow("space") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b" << true;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << "" << false;
        QTest::newRow("arrow") << int(Qt::Key_Left) << "" << false;
        QTest::newRow("function key") << int(Qt::Key_F5) << "" << false;
    }
    // The key comes 4 s into a 10 s measurement; the ratio shows whether it ended the wait.
    void onlyKeysTypingACharacterEndAWait()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, ends);
        Console c;
        c.clock.key(c.t + 4000, key, Qt::NoModifier, text);
        if (ends) {
            // This call supplies the clock readings for the early end. The key it adds has no text
            // and so cannot end the wait itself; 4000 ticks in 10000 ms then give a ratio of 400.
            c.measure(4000, 10000, Qt::Key_unknown, QString());
        } else {
            // The key under test is ignored and the plus 10010 ticks after the start ends the
            // wait, giving 1001.
            c.measure(10010, 10000);
        }
        c.clock.passBreak(c.t);
        QVERIFY_THROWS_EXCEPTION(TimelineExhausted, c.form.StandardizeTime());
        QCOMPARE(
            c.lines().mid(1, 3), (QStringList { prompt10(1), ends ? "400" : "1001", prompt10(2) }));
    }

    void realKeysReachPendingKey_data()
    {
        // An empty string in `pending` means that the key leaves nothing behind for a wait to
        // find.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pending");
        QTest::newRow("letter") << int(Qt::Key_A) << "a";
        QTest::newRow("digit") << int(Qt::Key_5) << "5";
        QTest::newRow("plus") << int(Qt::Key_Plus) << "+";
        QTest::newRow("space") << int(Qt::Key_Space) << " ";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b";
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << "";
        QTest::newRow("arrow") << int(Qt::Key_Down) << "";
        QTest::newRow("function key") << int(Qt::Key_F1) << "";
    }
    // Keys typed on the shown console reach the focused memo, and the form sees them first.
    void realKeysReachPendingKey()
    {
        QFETCH(int, key);
        QFETCH(QString, pending);
        ScriptedClock clock;
        TfrmKAMT form(clock);
        form.show();
        form.activateWindow();
        // Focus is given out only once the window is active, and without it focusWidget() could be
        // null in the lines below.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.memConsole);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(form.PendingKey, pending);
        // TakeKey() hands over the key and clears it in one step, so one key press cannot end two
        // waits.
        QCOMPARE(form.TakeKey(), pending);
        QCOMPARE(form.PendingKey, QString());
        QCOMPARE(form.memConsole->toPlainText(), QString()); // read-only: typing shows nothing
    }

    void pendingKeyHoldsTheLatestCharacter()
    {
        ScriptedClock clock;
        TfrmKAMT form(clock);
        // With nothing typed the result is an empty string, which is how a caller tells that there
        // is no key.
        QCOMPARE(form.TakeKey(), QString());
        form.FormKeyPress(u'1');
        form.FormKeyPress(u'2');
        // There is a single place for a key and no queue: '2' replaces '1', and the first
        // character is gone.
        QCOMPARE(form.PendingKey, "2");
        QCOMPARE(form.TakeKey(), "2");
        QCOMPARE(form.TakeKey(), QString());
    }

    void secondRunCannotStartDuringARun_data()
    {
        // The two rows test two barriers. The menu item is disabled during a run, but a direct
        // call to the handler does not pass through the menu, so the handler has to refuse by
        // itself.
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("menu item") << true;
        QTest::newRow("handler") << false;
    }
    void secondRunCannotStartDuringARun()
    {
        QFETCH(bool, fromMenu);
        Console c;
        // It starts as true so that the test fails if the scripted action never runs.
        bool enabledDuringRun = true;
        // The action comes 5000 ticks into the first measurement, while the run is waiting for its
        // key at 10010, so the attempt is made from inside the run's own wait.
        c.clock.action(c.t + 5000, [&] {
            enabledDuringRun = c.form.Testujczas1->isEnabled();
            if (fromMenu)
                c.form.Testujczas1->trigger();
            else
                c.form.Testujczas1Click();
        });
        c.measure(times(5, 10010, 10000));
        c.measure(times(5, 5005, 5000));
        c.form.Testujczas1Click();
        // A nested run would print a second heading and use up measurements meant for the first,
        // so the text of exactly one run proves that none began.
        QCOMPARE(c.lines(), Success1001);
        QVERIFY(!enabledDuringRun);
        QVERIFY(c.form.Testujczas1->isEnabled());
        QVERIFY(!c.form.running());
    }

    void secondRunAppendsBelowTheFirst()
    {
        Console c;
        c.measure(times(5, 10010, 10000));
        c.measure(times(5, 5005, 5000));
        c.form.StandardizeTime();
        // `t` and `wall` carry on from the first run, so the second script continues the same
        // timeline instead of starting again at 1000.
        c.measure(times(5, 10000, 10000));
        c.measure(times(5, 5000, 5060));
        c.form.StandardizeTime();
        QCOMPARE(c.lines(),
            Success1001
                + runLines("1000", Summary1000, "5,06 5",
                    { "Standaryzację czasu należy powtórzyć", "Błąd wynosi 1,2" }));
        // The second run replaces the 1001 ratios of the first; unlike the text, the array does
        // not accumulate.
        QCOMPARE(c.form.Ratios, (std::array<double, 5> { 1000, 1000, 1000, 1000, 1000 }));
    }

    // Closing the console, from its menu or its frame, or closing the main window ends a run
    // at once; its lines stay and a later run appends below them.
    void closingEndsTheRunCleanly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Zakończ") << "Zakończ";
        QTest::newRow("console window closed") << "console";
        QTest::newRow("main window closed") << "main";
    }
    void closingEndsTheRunCleanly()
    {
        QFETCH(QString, how);
        // The main window is declared before the console, so it is destroyed after it.
        QWidget mainWindow;
        mainWindow.show();
        Console c(Start, &mainWindow);
        c.form.show();
        c.measure(10010, 10000);
        // The close comes 3000 ticks into the second measurement, when the run is blocked in a
        // wait and has already printed the second prompt.
        c.clock.action(c.t + 3000, [&] {
            if (how == "Zakończ")
                c.form.Zakocz1->trigger();
            else if (how == "console")
                c.form.close();
            else
                mainWindow.close();
        });
        c.clock.nowReading(c.wall); // t0 of the measurement that is cut short
        c.form.StandardizeTime();
        const QStringList cut { "Standaryzacja krótkich odcinków czasu", prompt10(1), "1001",
            prompt10(2), "Standaryzacja przerwana" };
        QCOMPARE(c.lines(), cut);
        // All three ways must leave the same state: console hidden, run over, menu item enabled
        // again. Otherwise a later run could not be started.
        QVERIFY(c.form.isHidden());
        QVERIFY(!c.form.running());
        QVERIFY(c.form.Testujczas1->isEnabled());
        QVERIFY(c.clock.finished());

        c.form.show();
        // c.t still stands at the first key, while the clock has moved on to the close 3000 ticks
        // later. Without this the next key would come too soon and the first ratio would be too
        // small.
        c.t = c.clock.time();
        c.measure(times(5, 10010, 10000));
        c.measure(times(5, 5005, 5000));
        c.form.StandardizeTime();
        QCOMPARE(c.lines(), cut + Success1001);
    }

    void windowSettings()
    {
        ScriptedClock clock;
        TfrmKAMT form(clock);
        QVERIFY(form.isHidden());
        QCOMPARE(form.windowTitle(), "KAMT");
        QCOMPARE(form.size(), QSize(316, 332));
        // The two palette roles are compared with each other and not with a fixed colour, so the
        // check holds under different styles.
        QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
        QCOMPARE(form.font().family(), "MS Sans Serif");
        QCOMPARE(form.font().pixelSize(), 11);
        QCOMPARE(form.menuBar(), form.mmKAMT);
        QCOMPARE(form.centralWidget(), form.memConsole);
        QVERIFY(form.memConsole->isReadOnly());
        QCOMPARE(form.memConsole->font().family(), "MS Sans Serif");
        QCOMPARE(form.memConsole->font().pixelSize(), 19);
        QCOMPARE(form.memConsole->toPlainText(), QString());
        QCOMPARE(form.PendingKey, QString());
    }

    // Every item in order, as "path > caption = name"; a submenu is marked with "...".
    void menuItemsInOrder()
    {
        ScriptedClock clock;
        TfrmKAMT form(clock);
        QStringList items;
        QList<QAction*> shortcuts;
        // The lambda calls itself for submenus, which is why it is held in a std::function that it
        // captures by reference.
        std::function<void(const QList<QAction*>&, const QString&)> walk
            = [&](const QList<QAction*>& actions, const QString& path) {
                  for (QAction* action : actions) {
                      const QString caption = action->isSeparator() ? "-" : action->text();
                      // For a submenu the name is taken from the QMenu, since the action that
                      // opens it is a separate object.
                      const QString name
                          = action->menu() ? action->menu()->objectName() : action->objectName();
                      items << path + caption + " = " + name + (action->menu() ? " ..." : "");
                      if (!action->shortcut().isEmpty())
                          shortcuts << action;
                      // The path passed down is the caption of the direct parent alone, so deeper
                      // items read "Reakcja prosta > Test próbny" without "Testy" in front. Items
                      // of a submenu follow it at once, before its next sibling.
                      if (action->menu())
                          walk(action->menu()->actions(), caption + " > ");
                  }
              };
        walk(form.mmKAMT->actions(), QString());
        QCOMPARE(items,
            (QStringList { "Plik = Plik1 ...", "Plik > Zakończ = Zakocz1", "Testy = Testy1 ...",
                "Testy > Reakcja prosta = Reakcjaprosta1 ...",
                "Reakcja prosta > Test właściwy = TestWlasciwy1",
                "Reakcja prosta > Test próbny = Testprbny1",
                "Testy > Reakcja złożona = Reakcjazoona1 ...",
                "Reakcja złożona > Test właściwy = Testwaciwy1",
                "Reakcja złożona > Test próbny = Testprbny2", "Testy > Piórkowski = Pirkowski1 ...",
                "Piórkowski > Test właściwy = Testwaciwy2", "Piórkowski > Test próbny = Testprbny3",
                "Testy > Krzyżowy = Krzyowy1 ...", "Krzyżowy > Test właściwy = Testwaciwy3",
                "Krzyżowy > Test próbny = Testprbny4",
                "Testy > Podzielność uwagi = Podzielnouwagi1 ...",
                "Podzielność uwagi > Test właściwy = Testwaciwy4",
                "Podzielność uwagi > Test próbny = Testprbny5",
                "Podzielność uwagi > Test próbny figury w centrum = Testprbny6",
                "Podzielność uwagi > Test próbny figury w rogach = Testprbnyfigurywrogach1",
                "Testy > Orientacja - postrzeganie = Orientacjapostrzeganie1 ...",
                "Orientacja - postrzeganie > Test właściwy - od poziomu = Testwaciwy5",
                "Orientacja - postrzeganie > Test przykładowy = Testprbny7", "Testy > - = N2",
                "Testy > Ustawienia... = Ustawienia1", "Narzędzia = Narzdzia1 ...",
                "Narzędzia > Testuj czas = Testujczas1" }));
        QVERIFY(shortcuts.isEmpty());
    }

    void otherItemsChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        // These are all the items that open no submenu, apart from the separator, Zakocz1 and
        // Testujczas1. TestWlasciwy1 and Testwaciwy1 are two different items, so the spelling has
        // to be kept exactly.
        for (const char* name : { "TestWlasciwy1", "Testprbny1", "Testwaciwy1", "Testprbny2",
                 "Testwaciwy2", "Testprbny3", "Testwaciwy3", "Testprbny4", "Testwaciwy4",
                 "Testprbny5", "Testprbny6", "Testprbnyfigurywrogach1", "Testwaciwy5", "Testprbny7",
                 "Ustawienia1" })
            QTest::newRow(name) << QString(name);
    }
    void otherItemsChangeNothing()
    {
        QFETCH(QString, name);
        Console c;
        // A finished run and a pending key give the item something to disturb; on an empty
        // console, clearing the text or the key would go unnoticed.
        c.measure(times(5, 10010, 10000));
        c.measure(times(5, 5005, 5000));
        c.form.StandardizeTime();
        c.form.show();
        c.form.FormKeyPress(u'k');
        QAction* item = c.form.findChild<QAction*>(name);
        // A name that matches nothing gives a null pointer, and the test must stop here before it
        // is used.
        QVERIFY(item);
        item->trigger();
        QCOMPARE(c.lines(), Success1001);
        QVERIFY(c.form.isVisible());
        QCOMPARE(c.form.PendingKey, "k");
        QVERIFY(!c.form.running());
    }
};

// The form and its menus are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(TestKamtFrm)
#include "tst_kamtfrm.moc"
