// Whole menus and runs of the test screen on a scripted timeline of keys and clock readings.

#include "ScriptedClock.h"
#include "ScriptedDialogs.h"
#include "TestFRM.h"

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
            file.open(QIODevice::WriteOnly);
            file.write(data);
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
};

QTEST_MAIN(TestTestScreen)
#include "tst_testscreen.moc"
