// Matching the raw key presses a reader thread notes to the key messages the window handles,
// in every order the two can come in.

#include "timing/RawKeyPresses.h"

#include <QTest>

namespace {

// The presses of a script, "key@moment" (µs) or "key@moment/input time" (ms of the tick count;
// by default the moment's own millisecond), "~" after one typed while another window was in
// front.
void notePress(RawKeyPresses& presses, QString step)
{
    const bool background = step.endsWith(u'~');
    if (background)
        step.chop(1);
    const quint64 moment = step.section(u'@', 1).section(u'/', 0, 0).toULongLong();
    const QString inputTime = step.section(u'/', 1);
    presses.note(step.section(u'@', 0, 0).toUInt(), moment,
        inputTime.isEmpty() ? quint32(moment / 1000) : inputTime.toUInt(), !background);
}

} // namespace

class TestRawKeyPresses : public QObject
{
    Q_OBJECT
private slots:
    // `before`: what happened before the messages: presses noted, "^@moment" for a pass of the
    // window's event loop beginning then, "|@moment" for a square's drawing beginning then, and
    // "t@onset/tick" for the square's onset and its tick count.
    // `late`: the presses the reader notes while the messages wait, one each time a message waits.
    // `messages`: the key messages handled, "r" after one that repeats a held key. `moments`: what
    // each is timed by, its press's moment, "<onset" for one placed before the square's onset by
    // its input time, or "-" for the moment it is handled.
    void take_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("late");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("moments");

        QTest::newRow("arrival before message") << "|@1000 38@5000"
                                                << ""
                                                << "38"
                                                << "5000";
        QTest::newRow("message before arrival") << "65@200 |@1000"
                                                << "38@5000"
                                                << "38"
                                                << "5000";
        QTest::newRow("message before arrival, another key noted first") << "65@200 |@1000"
                                                                         << "65@4000 38@5000"
                                                                         << "38"
                                                                         << "5000";
        // The start prompt's key, noted after its message was handled, left for the first square.
        QTest::newRow("an old press of the same key in the list") << "38@500 |@1000"
                                                                  << "38@5000"
                                                                  << "38"
                                                                  << "5000";
        QTest::newRow("an old press of the same key, its own never noted") << "38@500 |@1000"
                                                                           << ""
                                                                           << "38"
                                                                           << "-";
        QTest::newRow("a press in another program") << "65@200 |@1000 38@3000~"
                                                    << "38@5000"
                                                    << "38"
                                                    << "5000";
        QTest::newRow("a press in another program, its own never noted") << "65@200 |@1000 38@3000~"
                                                                         << ""
                                                                         << "38"
                                                                         << "-";
        // Stamped on arrival, it took the lock only after the drawing had begun.
        QTest::newRow("a press from before the drawing noted after it") << "65@200 |@1000 38@900"
                                                                        << ""
                                                                        << "38"
                                                                        << "-";
        // Pressed while the square was being presented: from before its onset, which the trial
        // itself tells.
        // After the event loop's last pass before the square, its message not handled yet: its
        // moment is before the onset, a false start; timed when handled, it passed for an answer.
        QTest::newRow("a press after the loop's last pass, before the drawing")
            << "65@200 ^@800 38@900 |@1000"
            << ""
            << "38"
            << "900";
        QTest::newRow("the same, noted after the drawing began") << "65@200 ^@800 |@1000 38@900"
                                                                 << ""
                                                                 << "38"
                                                                 << "900";
        QTest::newRow("an old press before the loop's last pass") << "38@500 ^@800 |@1000"
                                                                  << "38@5000"
                                                                  << "38"
                                                                  << "5000";
        QTest::newRow("a press during the drawing") << "|@1000 38@1500"
                                                    << ""
                                                    << "38"
                                                    << "1500";
        QTest::newRow("two presses, in order") << "|@1000 38@5000 38@5400"
                                               << ""
                                               << "38 38"
                                               << "5000 5400";
        QTest::newRow("the second press noted late") << "|@1000 38@5000"
                                                     << "38@5400"
                                                     << "38 38"
                                                     << "5000 5400";
        QTest::newRow("a taken press answers no second message") << "|@1000 38@5000"
                                                                 << ""
                                                                 << "38 38"
                                                                 << "5000 -";
        QTest::newRow("a taken press forgets the earlier ones") << "|@1000 65@4000 38@5000"
                                                                << ""
                                                                << "38 65"
                                                                << "5000 -";
        QTest::newRow("a held key's repeat waits for nothing") << "65@200 |@1000 38@5000"
                                                               << "38@5400"
                                                               << "38 38r"
                                                               << "5000 -";
        // Where raw input brings nothing, no message waits for it.
        QTest::newRow("nothing noted ever: no wait") << "|@1000"
                                                     << "38@5000"
                                                     << "38"
                                                     << "-";
        QTest::newRow("a later square drops the earlier presses") << "|@1000 38@5000 |@9000"
                                                                  << ""
                                                                  << "38"
                                                                  << "-";
        // Handed to the reader only after the window's thread came back from presenting the
        // square (Wine), after its onset; its input time is the press's own.
        QTest::newRow("a press before the square's tick count, noted after its onset")
            << "|@10000 t@12000/12 38@20000/11"
            << ""
            << "38"
            << "<12000";
        QTest::newRow("the same, noted while its message waits") << "65@200 |@10000 t@12000/12"
                                                                 << "38@20000/11"
                                                                 << "38"
                                                                 << "<12000";
        // A coarse tick count (Windows' 15.6 ms) gives a press in the tick's own step that tick.
        QTest::newRow("an input time in the square's tick: its arrival")
            << "|@10000 t@12000/12 38@20000/12"
            << ""
            << "38"
            << "20000";
        QTest::newRow("an input time before the tick count came round") << "|@10000 t@12000/5 "
                                                                           "38@20000/4294967290"
                                                                        << ""
                                                                        << "38"
                                                                        << "<12000";
        QTest::newRow("an input time after the tick count came round")
            << "|@10000 t@12000/4294967290 38@20000/3"
            << ""
            << "38"
            << "20000";
        QTest::newRow("an arrival before the onset keeps its own")
            << "^@9000 38@9500/1 |@10000 t@12000/12"
            << ""
            << "38"
            << "9500";
        QTest::newRow("the last square's tick count is not the next one's")
            << "|@10000 t@12000/12 |@30000 38@40000/11"
            << ""
            << "38"
            << "40000";
    }
    void take()
    {
        QFETCH(QString, before);
        QFETCH(QString, late);
        QFETCH(QString, messages);
        QFETCH(QString, moments);
        RawKeyPresses presses;
        for (const QString& step : before.split(u' ', Qt::SkipEmptyParts)) {
            if (step.startsWith(u'|'))
                presses.startTrial(step.section(u'@', 1).toULongLong());
            else if (step.startsWith(u't'))
                presses.onsetTick(step.section(u'/', 1).toUInt(),
                    step.section(u'@', 1).section(u'/', 0, 0).toULongLong());
            else if (step.startsWith(u'^'))
                presses.passBegins(step.section(u'@', 1).toULongLong());
            else
                notePress(presses, step);
        }
        QStringList toNote = late.split(u' ', Qt::SkipEmptyParts);
        const auto waitForNote = [&] {
            if (toNote.isEmpty())
                return false;
            notePress(presses, toNote.takeFirst());
            return true;
        };
        QStringList taken;
        for (QString message : messages.split(u' ')) {
            const bool repeat = message.endsWith(u'r');
            if (repeat)
                message.chop(1);
            const std::optional<RawKeyPresses::Taken> press
                = presses.take(message.toUInt(), repeat, waitForNote);
            if (!press)
                taken << QStringLiteral("-");
            else if (press->byInputTime)
                taken << u'<' + QString::number(press->moment + 1);
            else
                taken << QString::number(press->moment);
        }
        QCOMPARE(taken.join(u' '), moments);
    }

    // Only the most recent presses are kept; the newest ones still match.
    void keepsTheRecentPresses()
    {
        RawKeyPresses presses;
        presses.startTrial(0);
        for (quint64 i = 1; i <= 200; ++i)
            presses.note(38, i * 1000, quint32(i), true);
        presses.note(65, 201'000, 201, true);
        const auto noWait = [] { return false; };
        QCOMPARE(presses.take(38, false, noWait)->moment, quint64(138'000));
        QCOMPARE(presses.take(65, false, noWait)->moment, quint64(201'000));
    }
};

QTEST_APPLESS_MAIN(TestRawKeyPresses)
#include "tst_rawkeypresses.moc"
