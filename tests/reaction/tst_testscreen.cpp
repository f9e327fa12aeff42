// Whole menus and runs of the test screen on a scripted timeline of keys and clock readings.

#include "ScriptedClock.h"
#include "ScriptedDialogs.h"
#include "TestFRM.h"

#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr quint64 Start = 1000;

// A test screen over a data file of its own, with the clock and boxes scripted.
struct Screen
{
    explicit Screen(const QByteArray& data, quint64 start = Start)
        : clock(start)
    {
        if (!data.isNull()) {
            QFile file(dir.filePath("dane.txt"));
            // A fixture that could not write its data file would test another file's absence.
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()
                || !file.flush())
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
        form = std::make_unique<TfrmTest>(clock, &dialogs, dir.path());
        form->setDecimalSeparator(u',');
        clock.setTarget(form.get());
        t = clock.time();
    }

    // Script helpers. `t` follows the scripted time.
    void press(quint64 after, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        t += after;
        clock.key(t, key, modifiers);
    }
    // The start prompt is answered at once; one event pass follows it.
    void answerPrompt()
    {
        press(10, Qt::Key_Space);
        t += 1;
    }
    // A delay of `seconds` ends at the first reading beyond it; then `reaction` ms to the key.
    void answerSquare(int seconds, int reaction, int key = Qt::Key_Space)
    {
        t += quint64(seconds) * 1000 + 1;
        press(reaction, key);
    }
    QStringList memoLines() const { return form->memWynik->toPlainText().split(u'\n'); }
    void snapshotMemoAt(quint64 time, QStringList* into)
    {
        clock.action(time, [this, into] { *into = memoLines(); });
    }

    QTemporaryDir dir;
    ScriptedClock clock;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmTest> form;
    quint64 t = 0;
};

const QByteArray Data = "DaneReakcjaProsta: DATA 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1\n"
                        "DaneReakcjaProstaProba: DATA 0, 0, 0, 0, 0\n"
                        "DaneReakcjaZlozona:\n"
                        "DATA 1,5, 1,1, 1,9, 1,2, 1,3, 1,4, 1,6, 1,7, 1,8, 1,5, 1,5, 1,5\n"
                        "DaneReakcjaZlozonaProba: DATA 1,0, 1,5, 1,5, 1,5, 1,5\n";

const QStringList MainMenu { "KAMT Odruch", "", "1 Reakcja prosta ", "2 Reakcja złożona", " ",
    "Wybierz numer ... lub [Esc] " };

QStringList subMenu(const QString& heading, int count)
{
    return { heading, "", QStringLiteral("1 Test właściwy - %1 imp. (max 12)").arg(count),
        "2 Test próbny   -  5 imp.", "3 Zmiana liczby sygnałów", " ",
        "Wybierz numer ... lub [Esc] " };
}

} // namespace

class TestTestScreen : public QObject
{
    Q_OBJECT
private slots:
    void mainMenuKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Esc ends") << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("0 ends") << int(Qt::Key_0) << 0 << true;
        QTest::newRow("keypad 0 ends") << int(Qt::Key_0) << int(Qt::KeypadModifier) << true;
        QTest::newRow("3 only redraws") << int(Qt::Key_3) << 0 << false;
        QTest::newRow("keypad 3 only redraws")
            << int(Qt::Key_3) << int(Qt::KeypadModifier) << false;
        QTest::newRow("letter only redraws") << int(Qt::Key_A) << 0 << false;
        QTest::newRow("Shift only redraws") << int(Qt::Key_Shift) << 0 << false;
    }
    void mainMenuKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, ends);
        Screen s(Data);
        QStringList shown;
        s.snapshotMemoAt(Start, &shown);
        s.press(5, key, Qt::KeyboardModifiers(modifiers));
        if (ends) {
            s.form->tmrStartTimer();
            QVERIFY(s.clock.finished());
        } else {
            QVERIFY_THROWS_EXCEPTION(TimelineExhausted, s.form->MainMenuLoop());
            QCOMPARE(s.memoLines(), MainMenu);
        }
        QCOMPARE(shown, MainMenu);
    }

    void subMenuTextsAndExitKeys()
    {
        Screen s(Data);
        QStringList simple, complex, afterKeypad0, backInMain;
        s.press(5, Qt::Key_1, Qt::KeypadModifier);
        s.snapshotMemoAt(s.t + 1, &simple);
        s.press(5, Qt::Key_0, Qt::KeypadModifier); // keypad 0 only redraws a sub-menu
        s.snapshotMemoAt(s.t + 1, &afterKeypad0);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_2);
        s.snapshotMemoAt(s.t + 1, &complex);
        s.press(5, Qt::Key_0);
        s.snapshotMemoAt(s.t + 1, &backInMain);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(simple, subMenu("Reakcja prosta", 11));
        QCOMPARE(afterKeypad0, subMenu("Reakcja prosta", 11));
        QCOMPARE(complex, subMenu("Reakcja złożona", 11));
        QCOMPARE(backInMain, MainMenu);
    }

    void signalCountDialog_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("refused");
        QTest::newRow("3 accepted") << QString("3") << 3 << false;
        QTest::newRow("12 accepted") << QString("12") << 12 << false;
        QTest::newRow("leading blanks and plus") << QString("  +7") << 7 << false;
        QTest::newRow("hexadecimal") << QString("$A") << 10 << false;
        QTest::newRow("2 refused") << QString("2") << 11 << true;
        QTest::newRow("13 refused") << QString("13") << 11 << true;
        QTest::newRow("empty refused") << QString("") << 11 << true;
        QTest::newRow("letters refused") << QString("abc") << 11 << true;
        QTest::newRow("trailing blank refused") << QString("7 ") << 11 << true;
        QTest::newRow("beyond 32 bits refused") << QString("4294967303") << 11 << true;
        QTest::newRow("cancel") << QString() << 11 << false;
    }
    void signalCountDialog()
    {
        QFETCH(QString, answer);
        QFETCH(int, count);
        QFETCH(bool, refused);
        Screen s(Data);
        s.dialogs.answer(answer);
        QStringList redrawn;
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_3);
        s.snapshotMemoAt(s.t + 1, &redrawn);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(s.dialogs.queries,
            QStringList { "Zmiana liczby sygnałów|Podaj nową liczbę sygnałów|11" });
        QCOMPARE(s.form->SignalCount, count);
        QCOMPARE(redrawn, subMenu("Reakcja prosta", count));
        const QStringList message { "Musisz podać liczbę z przedziału <3, 12>" };
        QCOMPARE(s.dialogs.informations, refused ? message : QStringList {});
    }

    void countIsElevenOnEveryEntry()
    {
        Screen s(Data);
        s.dialogs.answer("7");
        QStringList complex;
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_3);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_2);
        s.snapshotMemoAt(s.t + 1, &complex);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(complex, subMenu("Reakcja złożona", 11));
    }

    void simpleRunEndToEnd()
    {
        Screen s(Data);
        QStringList prompt, report;
        std::optional<QRect> square;
        s.dialogs.answer("3");
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_3); // three signals
        s.press(5, Qt::Key_1);
        s.snapshotMemoAt(s.t + 1, &prompt);
        s.answerPrompt();
        s.answerSquare(1, 250, Qt::Key_A);
        s.clock.action(s.t - 1, [&] { square = s.form->stimulus(); });
        s.answerSquare(2, 312, Qt::Key_Shift);
        s.answerSquare(1, 300, Qt::Key_Control);
        s.press(10, Qt::Key_Space); // ignored by the report
        s.snapshotMemoAt(s.t + 1, &report);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();

        QCOMPARE(prompt, (QStringList { "", "", "", "", "  Start -> dowolny klawisz" }));
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const int half = screen.height() / 10;
        QVERIFY(square);
        QCOMPARE(*square,
            QRect(screen.width() / 2 - half, screen.height() / 2 - half, 2 * half, 2 * half));
        QCOMPARE(report,
            (QStringList { "REAKCJA PROSTA - wyniki", "", "Sygnałów: (3)", "",
                "Kolejne czasy:", "1 >0,25", "2 >0,312", "3 >0,3", "", "Średnia <min,max> 0,287",
                "", "Średnia (min,max) 0,3" }));
        QVERIFY(s.clock.finished());
        QVERIFY(s.dialogs.errors.isEmpty());
    }

    void counterWrapsBetweenSquareAndKey()
    {
        // The square appears 100 ms before the 32-bit counter wraps to 0.
        const quint64 wrap = quint64(1) << 32;
        Screen s(Data, wrap - 100 - 5 - 5 - 10 - 1 - 1);
        QStringList report;
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_2); // trial: five delays of 0 s
        s.answerPrompt();
        s.answerSquare(0, 345);
        QCOMPARE(s.t, wrap + 245);
        for (int reaction : { 289, 312, 301, 298 })
            s.answerSquare(0, reaction);
        s.snapshotMemoAt(s.t + 1, &report);
        for (int i = 0; i < 3; ++i)
            s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(report.mid(5, 5),
            (QStringList { "1 >0,345", "2 >0,289", "3 >0,312", "4 >0,301", "5 >0,298" }));
        QCOMPARE(report.mid(report.size() - 3),
            (QStringList { "Średnia <min,max> 0,309", "", "Średnia (min,max) 0,303" }));
    }

    // A reaction runs from the moment the clock says the square was on the screen to the moment
    // it says the key arrived, rounded to the nearest millisecond.
    void reactionRunsFromSquareOnScreenToKeyArrival_data()
    {
        QTest::addColumn<int>("squareLead");
        QTest::addColumn<int>("keyLead");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("square on screen earlier") << 600 << 0 << "1 >0,251";
        QTest::newRow("key arrived earlier") << 0 << 1200 << "1 >0,249";
        QTest::newRow("both earlier alike") << 700 << 700 << "1 >0,25";
        // A key that arrived before the square was on the screen: falseStartShowsTheSquareAgain.
    }
    void reactionRunsFromSquareOnScreenToKeyArrival()
    {
        QFETCH(int, squareLead);
        QFETCH(int, keyLead);
        QFETCH(QString, recorded);
        Screen s(Data);
        s.clock.setLeads(quint64(squareLead), quint64(keyLead));
        QStringList report;
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_2); // trial: five delays of 0 s
        s.answerPrompt();
        for (int i = 0; i < 5; ++i)
            s.answerSquare(0, 250);
        s.snapshotMemoAt(s.t + 1, &report);
        for (int i = 0; i < 3; ++i)
            s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(report.value(5), recorded);
    }

    // A key that reached the program before the square was on the screen, though handled after
    // it was drawn, answers nothing and counts as no wrong key: the square goes, the signal's
    // delay starts over for a full period, and the same square comes again, whose key is timed.
    void falseStartShowsTheSquareAgain_data()
    {
        QTest::addColumn<bool>("complex");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("early"); // µs before the onset
        QTest::addColumn<int>("falseStarts");
        QTest::newRow("simple, key 1.5 ms before the square")
            << false << int(Qt::Key_Space) << 1500 << 1;
        QTest::newRow("simple, key 1 µs before the square")
            << false << int(Qt::Key_Space) << 1 << 1;
        QTest::newRow("simple, before the square twice") << false << int(Qt::Key_A) << 800 << 2;
        QTest::newRow("complex, right key before the square")
            << true << int(Qt::Key_Space) << 1500 << 1;
        QTest::newRow("complex, wrong key before the square")
            << true << int(Qt::Key_A) << 1500 << 1;
    }
    void falseStartShowsTheSquareAgain()
    {
        QFETCH(bool, complex);
        QFETCH(int, key);
        QFETCH(int, early);
        QFETCH(int, falseStarts);
        Screen s(Data);
        std::optional<QRect> first, again;
        QList<std::optional<QRect>> delayEnds;
        QStringList report;
        s.dialogs.answer("3");
        s.press(5, complex ? Qt::Key_2 : Qt::Key_1);
        s.press(5, Qt::Key_3); // three signals: after 1 s, 2 s, 1 s (simple) or 1 s each
        s.press(5, Qt::Key_1);
        s.answerPrompt();
        s.t += 1001; // the first square's onset
        s.clock.action(s.t + 1, [&] { first = s.form->stimulus(); });
        for (int i = 0; i < falseStarts; ++i) {
            // Handled a millisecond after the onset, the key reached the program before it.
            const quint64 handled = s.t + 1;
            s.clock.action(handled, [&s, early] { s.clock.setLeads(0, 1000 + quint64(early)); });
            s.clock.key(handled, key);
            s.clock.action(handled, [&s] { s.clock.setLeads(0, 0); });
            // The last moment of the delay, begun again in full.
            s.clock.action(handled + 1000, [&] { delayEnds.push_back(s.form->stimulus()); });
            s.t = handled + 1001;
        }
        s.clock.action(s.t + 1, [&] { again = s.form->stimulus(); });
        s.press(230, Qt::Key_Space);
        s.t += complex ? 1001 : 2001;
        s.press(
            250, complex ? Qt::Key_Q : Qt::Key_Space, complex ? Qt::ShiftModifier : Qt::NoModifier);
        s.answerSquare(1, 300, complex ? Qt::Key_Semicolon : Qt::Key_Space);
        s.snapshotMemoAt(s.t + 1, &report);
        for (int i = 0; i < 3; ++i)
            s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();

        QVERIFY(first);
        QCOMPARE(delayEnds, QList<std::optional<QRect>>(falseStarts, std::nullopt));
        QCOMPARE(again, first);
        QCOMPARE(
            report.mid(4, 4), (QStringList { "Kolejne czasy:", "1 >0,23", "2 >0,25", "3 >0,3" }));
        QCOMPARE(report.last(), complex ? QString("Błędów 0") : QString("Średnia (min,max) 0,25"));
        QCOMPARE(s.clock.timedKeyWaits(), 3 + falseStarts); // one for each showing
        QVERIFY(s.clock.finished());
    }

    // A copy of the key that answered one square, handed over again once the next square is
    // up, is no answer to it: that square waits for its own key.
    void copyOfAnAnswerAnswersNothing()
    {
        Screen s(Data);
        QStringList report;
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_2); // trial: five delays of 0 s
        s.answerPrompt();
        s.answerSquare(0, 250);
        s.clock.copyOfHandledKey(s.t + 1 + 9, Qt::Key_Space);
        for (int i = 0; i < 4; ++i)
            s.answerSquare(0, 300);
        s.snapshotMemoAt(s.t + 1, &report);
        for (int i = 0; i < 3; ++i)
            s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(
            report.mid(5, 5), (QStringList { "1 >0,25", "2 >0,3", "3 >0,3", "4 >0,3", "5 >0,3" }));
    }

    void keysDuringDelaysProlongThem()
    {
        Screen s(Data);
        QStringList report;
        s.dialogs.answer("3");
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_3);
        s.press(5, Qt::Key_1);
        s.press(10, Qt::Key_Escape); // Esc at the start prompt starts the run
        s.t += 1;
        // Delay of 1 s: Esc and a held Shift (key repeat) in the first period add one period.
        const quint64 first = s.t;
        s.clock.key(first + 500, Qt::Key_Escape);
        for (quint64 at = first + 600; at <= first + 1000; at += 100)
            s.clock.key(at, Qt::Key_Shift);
        s.t = first + 2 * 1001;
        s.press(200, Qt::Key_Space);
        // Delay of 2 s: a key at its last millisecond still starts a new full period.
        const quint64 second = s.t;
        s.clock.key(second + 2000, Qt::Key_B);
        s.t = second + 2 * 2001;
        s.press(150, Qt::Key_Space);
        s.answerSquare(1, 1);
        s.snapshotMemoAt(s.t + 1, &report);
        for (int i = 0; i < 3; ++i)
            s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(report.mid(5, 3), (QStringList { "1 >0,2", "2 >0,15", "3 >0,001" }));
    }

    void escapeAtTheSquareEndsTheRunWithoutReport()
    {
        Screen s(Data);
        QStringList afterRun;
        bool memoHiddenAtSquare = false;
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_1);
        s.answerPrompt();
        s.answerSquare(1, 300);
        s.answerSquare(2, 100, Qt::Key_Escape);
        s.clock.action(s.t - 1, [&] { memoHiddenAtSquare = s.form->memWynik->isHidden(); });
        s.snapshotMemoAt(s.t + 1, &afterRun);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QVERIFY(memoHiddenAtSquare);
        QCOMPARE(afterRun, subMenu("Reakcja prosta", 11));
        QVERIFY(!s.form->stimulus());
        QVERIFY(s.dialogs.errors.isEmpty());
    }

    void reportClosesOnlyWithEscape()
    {
        Screen s("DaneReakcjaProstaProba: DATA 0, 0, 0, 0, 0");
        QStringList stillReport;
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_2);
        s.answerPrompt();
        for (int i = 0; i < 5; ++i)
            s.answerSquare(0, 100 + i);
        for (int key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_0, Qt::Key_1, Qt::Key_Q })
            s.press(5, key);
        s.snapshotMemoAt(s.t + 1, &stillReport);
        for (int i = 0; i < 3; ++i)
            s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(stillReport.first(), QStringLiteral("REAKCJA PROSTA - wyniki"));
        QCOMPARE(stillReport.mid(5, 5),
            (QStringList { "1 >0,1", "2 >0,101", "3 >0,102", "4 >0,103", "5 >0,104" }));
    }

    void complexRunCountsWrongKeys()
    {
        Screen s(Data);
        QStringList report;
        s.dialogs.answer("3");
        s.press(5, Qt::Key_2);
        s.press(5, Qt::Key_3);
        s.press(5, Qt::Key_1);
        s.answerPrompt();
        // Code 5, centre: only the space bar; two wrong keys first, the clock runs on.
        s.t += 1001;
        s.press(100, Qt::Key_A);
        s.press(100, Qt::Key_1, Qt::KeypadModifier);
        s.press(100, Qt::Key_Space);
        // Code 1, bottom left: Shift alone is wrong; a capital Q is right.
        s.t += 1001;
        s.press(50, Qt::Key_Shift);
        s.press(250, Qt::Key_Q, Qt::ShiftModifier);
        // Code 9, top right: the key right of L.
        s.answerSquare(1, 400, Qt::Key_Semicolon);
        s.snapshotMemoAt(s.t + 1, &report);
        for (int i = 0; i < 3; ++i)
            s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(report,
            (QStringList { "REAKCJA ZŁOŻONA - wyniki", "", "Sygnałów: (3)", "",
                "Kolejne czasy:", "1 >0,3", "2 >0,3", "3 >0,4", "", "Średnia <min,max> 0,333", "",
                "Średnia (min,max) 0,3", "", "Błędów 3" }));
        // One timed wait for each square, its wrong keys included.
        QCOMPARE(s.clock.timedKeyWaits(), 3);
    }

    void codeOutsideOneToNineOnTheFirstSignal()
    {
        Screen s("DaneReakcjaZlozonaProba: DATA 0,0, 0,5, 0,5, 0,5, 0,5");
        std::optional<QRect> square;
        QStringList afterRun;
        s.press(5, Qt::Key_2);
        s.press(5, Qt::Key_2);
        s.answerPrompt();
        s.t += 1;
        // No key answers a square without a place: all are wrong, only Esc gets past.
        for (int key : { Qt::Key_Space, Qt::Key_Q, Qt::Key_I, Qt::Key_Return })
            s.press(100, key);
        s.clock.action(s.t + 1, [&] { square = s.form->stimulus(); });
        s.press(100, Qt::Key_Escape);
        s.snapshotMemoAt(s.t + 1, &afterRun);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        const int half = QGuiApplication::primaryScreen()->size().height() / 10;
        QVERIFY(square);
        QCOMPARE(*square, QRect(1 - half, 1 - half, 2 * half, 2 * half));
        QCOMPARE(afterRun, subMenu("Reakcja złożona", 11));
    }

    void laterCodeOutsideKeepsThePreviousPlace()
    {
        Screen s("DaneReakcjaZlozonaProba: DATA 0,9, 0,42, 0,5, 0,5, 0,5");
        std::optional<QRect> first, second;
        s.press(5, Qt::Key_2);
        s.press(5, Qt::Key_2);
        s.answerPrompt();
        s.answerSquare(0, 100, Qt::Key_P);
        s.clock.action(s.t - 1, [&] { first = s.form->stimulus(); });
        s.answerSquare(0, 100, Qt::Key_O); // same place, same keys
        s.clock.action(s.t - 1, [&] { second = s.form->stimulus(); });
        s.press(1, Qt::Key_Escape); // during the third delay: only lengthens it
        s.t += 1;
        s.press(50, Qt::Key_Escape); // ends the run at the third square
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QVERIFY(first && second);
        QCOMPARE(*second, *first);
        QVERIFY(s.clock.finished());
    }

    void runErrorsAreReportedAndTheSubMenuReturns_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing label")
            << QByteArray("Inna: DATA 1") << 0 << "Nie odnaleziono etykiety: DaneReakcjaProsta";
        QTest::newRow("empty file")
            << QByteArray("") << 0 << "Nie odnaleziono etykiety: DaneReakcjaProsta";
        QTest::newRow("binary garbage") << QByteArray("\xff\xfe\x00\x01garbage", 11) << 0
                                        << "Nie odnaleziono etykiety: DaneReakcjaProsta";
        QTest::newRow("data used up")
            << QByteArray("DaneReakcjaProsta: DATA 0") << 1 << "Nie ma więcej danych";
        QTest::newRow("negative delay")
            << QByteArray("DaneReakcjaProsta: DATA 0, -1") << 1 << "Range check error";
        QTest::newRow("item not a number")
            << QByteArray("DaneReakcjaProsta: DATA 1x") << 0 << "'1X' is not a valid integer value";
        QTest::newRow("empty item")
            << QByteArray("DaneReakcjaProsta: DATA ,1") << 0 << "'' is not a valid integer value";
        QTest::newRow("delay too long")
            << QByteArray("DaneReakcjaProsta: DATA 2147484") << 0 << "Integer overflow";
    }
    void runErrorsAreReportedAndTheSubMenuReturns()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, answered);
        QFETCH(QString, message);
        Screen s(data);
        QStringList afterError;
        s.press(5, Qt::Key_1);
        s.press(5, Qt::Key_1);
        s.answerPrompt();
        for (int i = 0; i < answered; ++i)
            s.answerSquare(0, 100);
        s.snapshotMemoAt(s.t + 1, &afterError);
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(s.dialogs.errors, QStringList { message });
        QCOMPARE(afterError, subMenu("Reakcja prosta", 11));
        QVERIFY(s.clock.finished());
    }

    void missingDataFileIsReportedAtStartAndByEveryRun()
    {
        Screen s(QByteArray {});
        const QString message = "Cannot open file "
            + QDir::toNativeSeparators(QDir(s.dir.path()).filePath("dane.txt"));
        QCOMPARE(s.dialogs.errors, QStringList { message });
        s.press(5, Qt::Key_2);
        s.press(5, Qt::Key_2);
        s.answerPrompt();
        s.press(5, Qt::Key_Escape);
        s.press(5, Qt::Key_Escape);
        s.form->MainMenuLoop();
        QCOMPARE(s.dialogs.errors, (QStringList { message, message }));
    }

    // A close request from the desktop ends the program at once from any wait.
    void closeRequestUnwindsEveryWait_data()
    {
        QTest::addColumn<int>("stage");
        // Whether the request comes in the timed wait for a square's key.
        QTest::addColumn<bool>("timed");
        QTest::newRow("main menu") << 0 << false;
        QTest::newRow("sub-menu") << 1 << false;
        QTest::newRow("start prompt") << 2 << false;
        QTest::newRow("delay") << 3 << false;
        QTest::newRow("square") << 4 << true;
        QTest::newRow("report") << 5 << false;
    }
    void closeRequestUnwindsEveryWait()
    {
        QFETCH(int, stage);
        QFETCH(bool, timed);
        Screen s("DaneReakcjaProstaProba: DATA 2, 0, 0, 0, 0");
        s.form->show();
        const std::vector<std::function<void()>> steps {
            [&] { s.press(5, Qt::Key_1); },
            [&] { s.press(5, Qt::Key_2); },
            [&] { s.answerPrompt(); },
            [&] { s.t += 2001; },
            [&] {
                s.press(100, Qt::Key_Space);
                for (int i = 0; i < 4; ++i)
                    s.answerSquare(0, 100);
            },
        };
        for (int i = 0; i < stage; ++i)
            steps[i]();
        bool inTimedWait = false;
        s.clock.action(s.t + 1, [&] {
            inTimedWait = s.clock.inTimedKeyWait();
            s.form->close();
        });
        s.press(500, Qt::Key_Space); // must never be taken
        s.form->tmrStartTimer();
        QVERIFY(!s.form->isVisible());
        // What the clock holds for a square's key is given back on the way out.
        QCOMPARE(inTimedWait, timed);
        QVERIFY(!s.clock.inTimedKeyWait());
        QVERIFY(!s.clock.finished());
        QVERIFY(s.dialogs.errors.isEmpty());
    }
};

QTEST_MAIN(TestTestScreen)
#include "tst_testscreen.moc"
