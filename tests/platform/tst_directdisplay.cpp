// The program's own X connection on a real X server (the test runs under Xvfb): areas filled
// through it are on the screen when fill() returns, and key presses injected through XTest are
// noted on it and matched to the key events Qt hands over.

#include "clock/SystemClock.h"
#include "desktop/MonotonicClock.h"
#include "x11/DirectDisplay.h"
#include "x11/X11DrawnPresentation.h"
#include "x11/X11FramePresentation.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's event-type macros would hide Qt's event types of the same names.
#undef KeyPress
#undef KeyRelease

Q_DECLARE_METATYPE(Onset)

namespace {

// A window that keeps a copy of every key press it is handed.
class KeyTarget : public QWidget
{
public:
    std::vector<std::unique_ptr<QKeyEvent>> presses;

protected:
    void keyPressEvent(QKeyEvent* event) override { presses.emplace_back(event->clone()); }
};

} // namespace

class TestDirectDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        m_display = XOpenDisplay(nullptr);
        QVERIFY(m_display);
        m_window.setGeometry(0, 0, 200, 200);
        m_window.setPalette(QPalette(Qt::darkGray));
        m_window.setAutoFillBackground(true);
        m_window.show();
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    void cleanupTestCase()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    void init() { m_window.presses.clear(); }

    void fillIsOnTheScreenWhenItReturns_data()
    {
        QTest::addColumn<Onset>("onset");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<unsigned long>("pixel");
        for (const auto& [name, onset] :
            { std::pair("frame", Onset::Frame), std::pair("drawn", Onset::Drawn) }) {
            QTest::addRow("%s white", name) << onset << QColor(Qt::white) << 0xFFFFFFul;
            QTest::addRow("%s black", name) << onset << QColor(Qt::black) << 0x000000ul;
            QTest::addRow("%s mixed", name) << onset << QColor(0x12, 0x80, 0xFE) << 0x1280FEul;
        }
    }
    void fillIsOnTheScreenWhenItReturns()
    {
        QFETCH(Onset, onset);
        QFETCH(QColor, colour);
        QFETCH(unsigned long, pixel);
        const std::unique_ptr<X11Presentation> presentation = attach(onset);
        // Xvfb offers Present: the frame path must really be the one tested.
        QVERIFY(presentation);
        const quint64 asked = monotonicMicros();
        const std::optional<quint64> shown = presentation->fill(QRect(10, 20, 30, 40), colour);
        const quint64 returned = monotonicMicros();
        QVERIFY(shown);
        QVERIFY(*shown >= asked && *shown <= returned);
        // Read back at once on another connection, corners of the area included.
        for (const QPoint p : { QPoint(10, 20), QPoint(39, 59), QPoint(25, 40) })
            QCOMPARE(pixelAt(p), pixel);
        QCOMPARE(pixelAt(QPoint(40, 60)), pixelAt(QPoint(150, 150)));
    }

    // A second client reading the screen without pause, as the examinee's eyes, never sees the
    // area before the moment fill() gives for it.
    void areaIsNeverSeenBeforeItsMoment()
    {
        const std::unique_ptr<X11Presentation> presentation = attach(Onset::Frame);
        QVERIFY(presentation);
        for (int round = 0; round < 20; ++round) {
            const QColor colour = round % 2 ? Qt::black : Qt::white;
            const unsigned long pixel = round % 2 ? 0x000000ul : 0xFFFFFFul;
            std::atomic<quint64> seen = 0;
            std::thread watcher([&] {
                Display* eyes = XOpenDisplay(nullptr);
                while (pixelAt(eyes, QPoint(60, 60)) != pixel) { }
                seen = monotonicMicros();
                XCloseDisplay(eyes);
            });
            // Into the frame at a different point each round.
            QTest::qSleep(round * 3 % 17);
            const std::optional<quint64> shown = presentation->fill(QRect(50, 50, 20, 20), colour);
            watcher.join();
            QVERIFY(shown);
            QVERIFY2(
                seen >= *shown, qPrintable(QStringLiteral("seen %1 us before").arg(*shown - seen)));
        }
    }

    void pressesAreMatchedToTheirArrival()
    {
        SystemClock clock;
        DirectDisplay arrivals;
        arrivals.attach(m_window);

        const quint64 sent = clock.microTicks();
        press(XK_a);
        press(XK_b);
        QTRY_COMPARE(m_window.presses.size(), std::size_t(2));
        // As a polling loop would: read the connection before the keys are looked up. Qt's
        // connection may have been read a moment before ours got the keys.
        QTest::qSleep(50);
        arrivals.poll(clock.microTicks());
        const quint64 handled = clock.microTicks();

        // The first lookup of the later key forgets the earlier one.
        const KeyArrivals::Match second = arrivals.take(*m_window.presses[1]);
        QCOMPARE(second.kind, KeyArrivals::Match::Arrived);
        QVERIFY(second.arrival.moment >= sent && second.arrival.moment <= handled);
        QCOMPARE(arrivals.take(*m_window.presses[0]).kind, KeyArrivals::Match::Unseen);
        // The same event handed over again is no new press.
        QCOMPARE(arrivals.take(*m_window.presses[1]).kind, KeyArrivals::Match::Taken);
    }

    // With the accessibility bridge on, Qt hands over a copy of the key event without the
    // server's time, once the registry has answered: it is still timed from its arrival.
    void copyWithoutServerTimeIsMatched()
    {
        SystemClock clock;
        DirectDisplay arrivals;
        arrivals.attach(m_window);
        arrivals.startTrial();
        const quint64 sent = clock.microTicks();
        press(XK_e);
        QTRY_COMPARE(m_window.presses.size(), std::size_t(1));
        QTest::qSleep(50);
        arrivals.poll(clock.microTicks());
        const quint64 handled = clock.microTicks();

        const std::unique_ptr<QKeyEvent> copy(m_window.presses[0]->clone());
        copy->setTimestamp(0);
        const KeyArrivals::Match match = arrivals.take(*copy);
        QCOMPARE(match.kind, KeyArrivals::Match::Arrived);
        QVERIFY(match.arrival.moment >= sent && match.arrival.moment <= handled);
        // A second copy of it, handed over after the next square went up, answers nothing.
        arrivals.startTrial();
        QCOMPARE(arrivals.take(*copy).kind, KeyArrivals::Match::Taken);
    }

    void unknownPressesAreNotMatched()
    {
        DirectDisplay arrivals;
        arrivals.attach(m_window);
        press(XK_c);
        QTRY_COMPARE(m_window.presses.size(), std::size_t(1));
        QTest::qSleep(50);
        arrivals.poll(1);

        // Same key, another moment of the server; and a press that never came from the server.
        const std::unique_ptr<QKeyEvent> other(m_window.presses[0]->clone());
        other->setTimestamp(other->timestamp() + 1);
        QCOMPARE(arrivals.take(*other).kind, KeyArrivals::Match::Unseen);
        QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier);
        QCOMPARE(arrivals.take(synthetic).kind, KeyArrivals::Match::Unseen);
        const KeyArrivals::Match match = arrivals.take(*m_window.presses[0]);
        QCOMPARE(match.kind, KeyArrivals::Match::Arrived);
        QCOMPARE(match.arrival.moment, quint64(1));
    }

    void clockTimesAWatchedKeyFromItsArrival()
    {
        SystemClock clock;
        clock.attach(m_window);
        const quint64 sent = clock.microTicks();
        press(XK_d);
        // Let the press reach both connections, so that the polling pass below reads it on the
        // clock's own before Qt hands it over.
        QTest::qSleep(50);
        while (m_window.presses.empty())
            clock.processEvents();
        const quint64 handled = clock.microTicks();
        const std::optional<quint64> moment = clock.keyMoment(*m_window.presses[0]);
        QVERIFY(moment);
        QVERIFY(*moment >= sent && *moment <= handled);
        // A press the clock never saw is timed when it is handled.
        const QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier);
        QVERIFY(clock.keyMoment(synthetic) >= handled);
        // The same press handed over again is none.
        QVERIFY(!clock.keyMoment(*m_window.presses[0]));
    }

    // The clock names the ways it picked, as the timing check reports them: Xvfb presents for a
    // frame and has XInput 2, and no compositing manager runs here; drawn squares where asked.
    void clockNamesItsWays_data()
    {
        QTest::addColumn<Onset>("onset");
        QTest::addColumn<QString>("square");
        QTest::addColumn<bool>("exact");
        QTest::newRow("frame") << Onset::Frame << QStringLiteral("X11 Present: czas klatki")
                               << true;
        QTest::newRow("drawn") << Onset::Drawn
                               << QStringLiteral("X11 drawn: odpowiedź serwera, bez czasu klatki")
                               << false;
    }
    void clockNamesItsWays()
    {
        QFETCH(Onset, onset);
        QFETCH(QString, square);
        QFETCH(bool, exact);
        SystemClock clock;
        clock.attach(m_window, onset);
        const TimingWays ways = clock.ways();
        QCOMPARE(ways.onset.name, square);
        QCOMPARE(ways.onset.exact, exact);
        QCOMPARE(ways.keys.name, QStringLiteral("XInput 2 raw keys"));
        QVERIFY(ways.keys.exact);
        QVERIFY(ways.refused.empty());
        QCOMPARE(ways.desktop.kind, DesktopKind::X11);
        QVERIFY2(ways.desktop.name.startsWith(QStringLiteral("X11 bez kompozytora")),
            qPrintable(ways.desktop.name));
        // Squares the server answered for are timed as the way says, none by a fallback.
        for (int i = 0; i < 3; ++i)
            clock.showArea(QRect(10, 10, 20, 20), i % 2 ? Qt::white : Qt::black, [] {});
        QCOMPARE(clock.ways().onsetFallbacks, 0);
    }

    // A compositing manager is known by the screen's selection it holds.
    void compositorIsSeenByItsSelection()
    {
        DirectDisplay display;
        QVERIFY(display.attach(m_window));
        QVERIFY(!display.compositorRunning());
        const Atom selection = XInternAtom(m_display, "_NET_WM_CM_S0", False);
        const Window owner
            = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_display, selection, owner, CurrentTime);
        XSync(m_display, False);
        const bool seen = display.compositorRunning();
        XDestroyWindow(m_display, owner);
        XSync(m_display, False);
        QVERIFY(seen);
        QVERIFY(!display.compositorRunning());
    }

private:
    // The way `onset` names on a connection of its own to the test's window; nothing where the
    // server cannot present for a frame.
    std::unique_ptr<X11Presentation> attach(Onset onset)
    {
        auto display = std::make_shared<DirectDisplay>();
        if (!display->attach(m_window))
            return nullptr;
        const PixelFormat format = PixelFormat::of(display->connection(), display->visual());
        if (onset == Onset::Frame)
            return X11FramePresentation::make(display, format);
        return std::make_unique<X11DrawnPresentation>(display, format);
    }

    unsigned long pixelAt(QPoint p) { return pixelAt(m_display, p); }
    unsigned long pixelAt(Display* display, QPoint p)
    {
        XImage* image
            = XGetImage(display, Window(m_window.winId()), p.x(), p.y(), 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    void press(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

    Display* m_display = nullptr;
    KeyTarget m_window;
};

QTEST_MAIN(TestDirectDisplay)
#include "tst_directdisplay.moc"
