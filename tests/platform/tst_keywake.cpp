// A key handled while a wait sleeps in Windows' event loop ends that wait at once. Qt's loop
// hands a key over from its own queue of window system events at the start of a pass, which it
// does not count as a message: without a wake it sleeps on until the next message comes (the
// key's release, or a system timer's), and the square would stay up that long after its answer.

#include "clock/SystemClock.h"

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <windows.h>

namespace {

// The test screen's part in it: each key press handled is timed by the clock.
class KeyWindow : public QWidget
{
public:
    explicit KeyWindow(SystemClock& clock)
        : m_clock(clock)
    { }

    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        m_clock.keyMoment(*event);
        ++presses;
    }

private:
    SystemClock& m_clock;
};

} // namespace

class TestKeyWake : public QObject
{
    Q_OBJECT
private slots:
    void heldKeyEndsTheWait()
    {
        SystemClock clock;
        KeyWindow window(clock);
        window.resize(200, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The event loop says when it is about to sleep: after the key, it must not. The
        // connection ends with `watch`, before what it reads.
        int sleepsAfterPress = 0;
        QObject watch;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
            &watch, [&] { sleepsAfterPress += window.presses > 0 ? 1 : 0; });

        // Space pressed and held: no release follows to wake the loop.
        constexpr LPARAM SpaceScanCode = 0x39;
        QVERIFY(PostMessageW(reinterpret_cast<HWND>(window.winId()), WM_KEYDOWN, VK_SPACE,
            (SpaceScanCode << 16) | 1));
        const quint32 deadline = clock.tickCount() + 10'000;
        while (window.presses == 0 && qint32(deadline - clock.tickCount()) > 0)
            clock.waitForEvents(deadline);

        QCOMPARE(window.presses, 1);
        // The wait that handled the key returned because of it, without sleeping on until its
        // deadline or the next window message (a system timer's, here).
        QCOMPARE(sleepsAfterPress, 0);
        QVERIFY(qint32(deadline - clock.tickCount()) > 0);
    }
};

QTEST_MAIN(TestKeyWake)
#include "tst_keywake.moc"
