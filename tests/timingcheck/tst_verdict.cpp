// The verdict from the figures each system gives: exact to 1 ms only where the square is timed
// from its frame, the key from its arrival, the frames come regularly and the system grants
// what the wait needs; otherwise each reason, with what to do.

#include "Verdict.h"

#include <QTest>

namespace {

// The flag tells whether a way times the real thing, the frame of a square or the arrival of a
// key; false marks an estimate, which costs the verdict its exactness. Reasons quote the name from
// its start, so the rows below look for it after an opening quotation mark.
const TimingWay Present { QStringLiteral("X11 Present: czas klatki"), true };
const TimingWay Drawn { QStringLiteral("X11 drawn: odpowiedź serwera, bez czasu klatki"), false };
const TimingWay PresentationTime { QStringLiteral("Wayland presentation-time: czas klatki"), true };
const TimingWay FrameStatistics { QStringLiteral("DXGI frame statistics"), true };
const TimingWay AfterPresent { QStringLiteral("DXGI after present"), false };
const TimingWay RawKeys { QStringLiteral("XInput 2 raw keys"), true };
const TimingWay Stamps { QStringLiteral("Wayland: znacznik czasu kompozytora"), true };
const TimingWay RawInput { QStringLiteral("Raw Input"), true };
const TimingWay Handled { QStringLiteral("handled event"), false };

FrameFigures regular(double periodMs)
{
    return { 300, periodMs, 0.02, 0, 0.05, 8.0, 17.0 };
}

// The common base of the rows: apart from what the arguments bring in, nothing here yields a
// reason, so a row shows the effect of just what it changes.
CheckFigures figures(TimingWay onset, TimingWay keys, DesktopKind desktop,
    std::optional<bool> priority, double timerMs = 1.06)
{
    CheckFigures figures;
    figures.ways = { std::move(onset), std::move(keys), {}, { desktop, QStringLiteral("pulpit") } };
    figures.frames = regular(16.667);
    // Agrees with the measured period, as 1000 / 16.667 is 59.999 Hz; moving either value alone
    // adds the reason about the refresh rate.
    figures.screenHz = 60.0;
    figures.timerWaitMs = timerMs;
    figures.priority = priority;
    return figures;
}

} // namespace

// QTest stores column values as QVariant, which needs the type declared; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(CheckFigures)

class TestVerdict : public QObject
{
    Q_OBJECT
private slots:
    // The rows start with one whole setup per system, then spoil single figures of a good one, and
    // end with cases where the frames cannot be judged.
    void verdict_data()
    {
        QTest::addColumn<CheckFigures>("figures");
        // Each reason by a word of its text, in order; none: exact.
        QTest::addColumn<QStringList>("reasons");

        QTest::newRow("X11 with Present, raw keys, priority granted")
            << figures(Present, RawKeys, DesktopKind::X11, true) << QStringList();
        QTest::newRow("X11 without Present: drawn squares") << figures(
            Drawn, RawKeys, DesktopKind::X11, true) << QStringList { QStringLiteral("„X11 drawn") };
        QTest::newRow("X11 under a compositing window manager") << figures(Present, RawKeys,
            DesktopKind::X11Composited, true) << QStringList { QStringLiteral("kompozytor okien") };
        QTest::newRow("XWayland") << figures(Present, RawKeys, DesktopKind::XWayland, true)
                                  << QStringList { QStringLiteral("XWayland") };
        // A refused priority (false) is a reason, while one that was never asked for (nullopt), as
        // in the Wayland and Windows rows, is none.
        QTest::newRow("X11, priority refused") << figures(Present, RawKeys, DesktopKind::X11, false)
                                               << QStringList { QStringLiteral("priorytetu") };
        QTest::newRow("Wayland with presentation-time: no priority asked") << figures(
            PresentationTime, Stamps, DesktopKind::Wayland, std::nullopt) << QStringList();
        QTest::newRow("Windows with DXGI frame statistics and raw input") << figures(
            FrameStatistics, RawInput, DesktopKind::Windows, std::nullopt) << QStringList();
        QTest::newRow("Windows, the timer at its default 15.6 ms")
            << figures(FrameStatistics, RawInput, DesktopKind::Windows, std::nullopt, 15.6)
            << QStringList { QStringLiteral("zegar systemu") };

        // The spread of 4.1 ms must add no reason of its own: with an estimated square, the
        // irregularity may come from the estimate and not from the display. The bridge does count
        // here, because the keys are timed when handled.
        CheckFigures wine = figures(AfterPresent, Handled, DesktopKind::Windows, std::nullopt);
        wine.accessibility = true;
        wine.frames->sdMs = 4.1;
        QTest::newRow("Wine: after present, keys handled, bridge on, irregular frames")
            << wine
            << QStringList { QStringLiteral("„DXGI after present"),
                   QStringLiteral("„handled event"), QStringLiteral("most dostępności") };

        // The same bridge as in the row before, but the keys carry their arrival time, so a delay
        // in handing them over does not touch the result.
        CheckFigures bridge = figures(Present, RawKeys, DesktopKind::X11, true);
        bridge.accessibility = true;
        QTest::newRow("the bridge on, keys stamped on arrival") << bridge << QStringList();

        // Three faults of the frames, each with its own reason, in this order. The missed ones are
        // counted against shown and missed together: 12 of 300 + 12 = 312, or 3.8 %, which is over
        // the 2 % allowed.
        CheckFigures irregular = figures(Present, RawKeys, DesktopKind::X11, true);
        irregular.frames->sdMs = 1.3;
        irregular.frames->missed = 12;
        irregular.frames->gridMs = 2.5;
        QTest::newRow("frame-true, irregular frames and missed ones")
            << irregular
            << QStringList { QStringLiteral("nieregularne"),
                   QStringLiteral("pominięte klatki: 12 na 312"), QStringLiteral("rytmu klatek") };

        // The way itself is frame-true, so the three squares that fell back to something else are
        // what makes the verdict approximate.
        CheckFigures fallbacks
            = figures(PresentationTime, Stamps, DesktopKind::Wayland, std::nullopt);
        fallbacks.ways.onsetFallbacks = 3;
        QTest::newRow("frame-true, but three squares without the compositor's frame time")
            << fallbacks << QStringList { QStringLiteral("dla 3 kwadratów") };
        CheckFigures estimates
            = figures(AfterPresent, RawInput, DesktopKind::Windows, std::nullopt);
        estimates.ways.onsetFallbacks = 5;
        QTest::newRow("an estimate's own fallbacks are no further reason")
            << estimates << QStringList { QStringLiteral("„DXGI after present") };

        // Just inside the limit: 6 / 306 is 1.96 %, so the verdict stays exact.
        CheckFigures fewMissed = figures(Present, RawKeys, DesktopKind::X11, true);
        fewMissed.frames->missed = 6;
        QTest::newRow("six missed in 306: within 2 %") << fewMissed << QStringList();

        // The frames come at about 60 Hz while the system reports 75 Hz.
        CheckFigures notNative = figures(Present, RawKeys, DesktopKind::X11, true);
        notNative.screenHz = 75.0;
        QTest::newRow("the screen not at the rate the system reports")
            << notNative << QStringList { QStringLiteral("odświeża się") };

        // Without frame figures there is nothing to judge them by, so one reason stands in for all
        // those about frames.
        CheckFigures noFrames
            = figures(PresentationTime, Stamps, DesktopKind::Wayland, std::nullopt);
        noFrames.frames.reset();
        QTest::newRow("too few frames to judge")
            << noFrames << QStringList { QStringLiteral("za mało") };

        CheckFigures offscreen = figures(
            { QStringLiteral("painted"), false }, Handled, DesktopKind::Other, std::nullopt);
        offscreen.frames->sdMs = 3.0;
        QTest::newRow("no window system: estimates, the frames not judged")
            << offscreen
            << QStringList { QStringLiteral("„painted"), QStringLiteral("„handled event") };
    }
    // Checks the number of reasons, their order, a word of each, and the headline built from them.
    // Each reason must also say what to do about it.
    void verdict()
    {
        QFETCH(CheckFigures, figures);
        QFETCH(QStringList, reasons);

        const Verdict verdict = verdictOf(figures, u',');
        QStringList found;
        for (const Verdict::Reason& reason : verdict.reasons) {
            found << reason.what;
            QVERIFY2(!reason.todo.isEmpty(), qPrintable(reason.what));
        }
        // Compared before the loop, as a failed QCOMPARE leaves the function and so keeps found[i]
        // within its bounds.
        QCOMPARE(found.size(), reasons.size());
        for (int i = 0; i < reasons.size(); ++i)
            QVERIFY2(found[i].contains(reasons[i]), qPrintable(found[i]));
        QCOMPARE(verdict.exact(), reasons.isEmpty());
        // An inexact headline must repeat the full text of each reason, joined by semicolons in
        // the order of the list.
        if (verdict.exact())
            QCOMPARE(verdict.headline(),
                QStringLiteral("Pomiar czasu na tym komputerze: dokładny do 1 ms"));
        else
            QCOMPARE(verdict.headline(),
                QStringLiteral("Pomiar czasu na tym komputerze: przybliżony: ")
                    + found.join(QStringLiteral("; ")));
    }

    // Numbers in the reasons carry the separator asked for.
    void reasonsUseTheSeparator()
    {
        // The slow timer is the sole reason here, so front() is the one that holds the number.
        CheckFigures slow
            = figures(FrameStatistics, RawInput, DesktopKind::Windows, std::nullopt, 15.6);
        QVERIFY(verdictOf(slow, u',').reasons.front().what.contains(QStringLiteral("15,6 ms")));
        QVERIFY(verdictOf(slow, u'.').reasons.front().what.contains(QStringLiteral("15.6 ms")));
    }
};

QTEST_APPLESS_MAIN(TestVerdict)
#include "tst_verdict.moc"
