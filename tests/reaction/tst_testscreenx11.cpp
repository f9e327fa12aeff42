// The test screen on a real X server (the test runs under Xvfb, on small and scaled screens): the
// squares stand where the screen's pixels put them and are the only thing drawn, the longest
// report fits on the screen, and real-time priority ends with the wait it was taken for.

#include "RunReport.h"
#include "StimulusLayout.h"
#include "TestFRM.h"
#include "clock/SystemClock.h"
#include "desktop/ScreenPixels.h"

#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sched.h>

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

QSize screenPixels(Display* display)
{
    return { DisplayWidth(display, DefaultScreen(display)),
        DisplayHeight(display, DefaultScreen(display)) };
}

// The key of a run's state on the screen: the start prompt and each square are answered, the
// report is closed. A run answered by it goes from its prompt to its report's Esc.
class Examinee : public QObject
{
public:
    // `answer` gives the key that answers the square now shown.
    Examinee(TfrmTest& form, std::function<Qt::Key()> answer)
        : m_form(form)
        , m_answer(std::move(answer))
    {
        connect(&m_look, &QTimer::timeout, this, &Examinee::look);
        m_look.start(5);
    }

private:
    void look()
    {
        const QString memo = m_form.memWynik->toPlainText();
        if (m_form.stimulus())
            QTest::keyClick(&m_form, m_answer());
        else if (m_form.memWynik->isVisible() && memo.contains(QStringLiteral("Start ->")))
            QTest::keyClick(&m_form, Qt::Key_Space);
        else if (m_form.memWynik->isVisible() && memo.startsWith(QStringLiteral("REAKCJA")))
            QTest::keyClick(&m_form, Qt::Key_Escape);
    }

    TfrmTest& m_form;
    std::function<Qt::Key()> m_answer;
    QTimer m_look;
};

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
        data.write("DaneReakcjaProsta:\r\nDATA 0\r\n"
                   "DaneReakcjaProstaProba: DATA 0, 0, 0, 0, 0\r\n"
                   "DaneReakcjaZlozonaProba: DATA 0,9, 0,5, 0,1, 0,3, 0,7\r\n");
    }

    void screenSizeIsTheServers()
    {
        Display* display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const QSize server = screenPixels(display);
        XCloseDisplay(display);
        QCOMPARE(nativeScreenSize(*QGuiApplication::primaryScreen()), server);
    }

    // Both runs place their squares by the screen's own width and height in pixels, whatever
    // the desktop's scale: on a 1280x1024 screen at 175 % the right column stands at x 1120 and
    // the middle at 640, as at 100 %.
    void squaresOfBothRunsWhereTheScreenPixelsPutThem()
    {
        Display* display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const QSize screen = screenPixels(display);
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.tmrStart->disconnect(&form);
        form.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        clock.attach(form);

        QList<QRect> seen;
        const QList<int> codes { 9, 5, 1, 3, 7 };
        const auto answer = [&]() -> Qt::Key {
            seen << whiteOnScreen(display).bounds;
            const int code = seen.size() <= 5 ? 5 : codes.value(seen.size() - 6);
            return Qt::Key(complexStimulusPlace(code, screen)->keySet.at(0));
        };
        {
            const Examinee examinee(form, answer);
            form.RunSimpleReaction(true, 5);
            form.RunComplexReaction(true, 5);
        }
        XCloseDisplay(display);

        QList<QRect> expected;
        const int half = stimulusHalf(screen);
        for (int i = 0; i < 5; ++i)
            expected << stimulusSquare(simpleStimulusX(screen), simpleStimulusY(screen), half);
        for (int code : codes) {
            const std::optional<StimulusPlace> place = complexStimulusPlace(code, screen);
            expected << stimulusSquare(place->x, place->y, half);
        }
        QCOMPARE(seen, expected);
    }

    // A close request while a square is shown ends the program: the thread that waited for the
    // key at real-time priority gives it back on the way out, not at the program's end.
    void closeWhileASquareIsShownDropsThePriority()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.tmrStart->disconnect(&form);
        form.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        clock.attach(form);

        // The trial of the simple reaction, closed at its first square.
        int policyInTheWait = -1;
        QTimer look;
        connect(&look, &QTimer::timeout, &form, [&] {
            const QString memo = form.memWynik->toPlainText();
            if (form.stimulus()) {
                policyInTheWait = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
                form.close();
            } else if (memo.startsWith(QStringLiteral("KAMT Odruch"))) {
                QTest::keyClick(&form, Qt::Key_1);
            } else if (memo.startsWith(QStringLiteral("Reakcja prosta"))) {
                QTest::keyClick(&form, Qt::Key_2);
            } else if (memo.contains(QStringLiteral("Start ->"))) {
                QTest::keyClick(&form, Qt::Key_Space);
            }
        });
        look.start(5);
        form.tmrStartTimer(); // returns once everything has unwound
        look.stop();

        QVERIFY(!form.isVisible());
        if (policyInTheWait == SCHED_OTHER) {
            QVERIFY(!qEnvironmentVariableIsSet("KAMT_EXPECT_REALTIME"));
            QSKIP("no real-time priority on this system");
        }
        QVERIFY(policyInTheWait == SCHED_FIFO || policyInTheWait == SCHED_RR);
        QCOMPARE(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_OTHER);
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
