// The test screen on a real X server (the test runs under Xvfb, on small and scaled screens): the
// square stands where the screen's pixels put it and is the only thing drawn, and the longest
// report fits on the screen.

#include "RunReport.h"
#include "SystemClock.h"
#include "TestFRM.h"

#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's polygon shape macro would hide the reaction kind of the same name.
#undef Complex

namespace {

// The bounds of the white pixels on the whole screen and how many there are.
struct WhiteArea
{
    QRect bounds;
    int count = 0;
};

WhiteArea whiteOnScreen(Display* display)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image
        = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    WhiteArea white;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != 0xFFFFFF)
                continue;
            white.bounds |= QRect(x, y, 1, 1);
            ++white.count;
        }
    }
    XDestroyImage(image);
    return white;
}

} // namespace

class TestTestScreenX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        QFile data(m_dir.filePath(QStringLiteral("dane.txt")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("DaneReakcjaProsta:\r\nDATA 0\r\n");
    }

    void oneSquareWhereTheScreenPixelsPutIt()
    {
        Display* display = XOpenDisplay(nullptr);
        QVERIFY(display);
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        // The menus are not wanted here: only the square.
        form.tmrStart->disconnect(&form);
        form.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        clock.attach(form);

        const int width = DisplayWidth(display, DefaultScreen(display));
        const int height = DisplayHeight(display, DefaultScreen(display));
        const int half = height / 10;
        form.DrawStimulus(width / 2, height / 2, half, Qt::white);
        const WhiteArea white = whiteOnScreen(display);
        QCOMPARE(white.bounds, QRect(width / 2 - half, height / 2 - half, 2 * half, 2 * half));
        QCOMPARE(white.count, 4 * half * half);

        form.DrawStimulus(width / 2, height / 2, half, Qt::black);
        QCOMPARE(whiteOnScreen(display).count, 0);
        XCloseDisplay(display);
    }

    // Twelve signals of the complex test make the longest report: every line of it is on the
    // screen, none below it where only scrolling would reach.
    void longestReportFitsTheScreen()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (qRound(screen->size().height() * screen->devicePixelRatio()) < 767)
            QSKIP("made for screens of 768 pixels and more");
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.tmrStart->disconnect(&form);
        form.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        int hiddenBelow = -1;
        QString lastLine;
        QTimer::singleShot(100, &form, [&] {
            hiddenBelow = form.memWynik->verticalScrollBar()->maximum();
            lastLine = form.memWynik->toPlainText().section(u'\n', -1);
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        form.ShowRunReport(ReactionKind::Complex, QList<double>(12, 0.287), 3);
        QCOMPARE(lastLine, QStringLiteral("Błędów 3"));
        QCOMPARE(hiddenBelow, 0);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestTestScreenX11)
#include "tst_testscreenx11.moc"
