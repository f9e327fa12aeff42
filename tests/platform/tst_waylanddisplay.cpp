// The compositor's word on the program's frames, on Weston's headless back end (the test runs in
// a Weston session): a content the window paints is timed from the frame that showed it.

#include "desktop/MonotonicClock.h"
#include "wayland/WaylandDisplay.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

// A window painted in one colour, changed at will.
class Surface : public QWidget
{
public:
    QColor colour = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

} // namespace

class TestWaylandDisplay : public QObject
{
    Q_OBJECT
private slots:
    void paintedFrameIsTimedByTheCompositor()
    {
        if (!WaylandDisplay::isWayland())
            QSKIP("needs a Wayland compositor");
        Surface window;
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WaylandDisplay display;
        display.attach(window);
        // Weston offers the presentation-time protocol: the timed path must be the one tested.
        QVERIFY(display.attached());
        quint64 previous = 0;
        for (int round = 0; round < 10; ++round) {
            QTest::qWait(round * 7 % 23);
            const quint64 asked = monotonicMicros();
            display.expectFrame();
            window.colour = round % 2 ? Qt::black : Qt::white;
            window.repaint();
            const std::optional<quint64> shown = display.frameShown();
            const quint64 returned = monotonicMicros();
            QVERIFY(shown);
            QVERIFY2(*shown >= asked && *shown <= returned,
                qPrintable(QStringLiteral("asked %1, shown %2, returned %3")
                               .arg(asked)
                               .arg(*shown)
                               .arg(returned)));
            QVERIFY(*shown > previous);
            previous = *shown;
        }
        // Nothing expected: nothing to wait for.
        QVERIFY(!display.frameShown());
    }

    // The compositor names its clock once, right after the protocol is bound; frame times are
    // on that clock. Weston's is the raw monotonic one, which may run many milliseconds apart
    // from the monotonic clock: a name missed is a frame time taken that far off. Attached
    // afresh again and again, the answer may come in along with the registry's each time.
    void compositorClockIsLearntEveryTime()
    {
        if (!WaylandDisplay::isWayland())
            QSKIP("needs a Wayland compositor");
        Surface window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int attempt = 0; attempt < 200; ++attempt) {
            WaylandDisplay display;
            display.attach(window);
            QVERIFY(display.attached());
            QCOMPARE(display.clockId, quint32(CLOCK_MONOTONIC_RAW));
        }
    }
};

QTEST_MAIN(TestWaylandDisplay)
#include "tst_waylanddisplay.moc"
