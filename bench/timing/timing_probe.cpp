// The examiner's eyes and hands for the timing benchmark: a separate X client that starts
// odruch_bench, watches the screen for the white square by reading the pixel at its centre, and
// presses the answer key through XTest at a known monotonic time after it has seen the square.
// The true reaction time of a trial is (press time - time the square was seen); the recorded one
// is what the program's report says. The table gives it twice: with the press timed when its
// write to the server returned and when that write began, the two ends of the injection.
//
// The probe also receives its own key presses as the program does (XInput 2 raw events, read
// without pause on a connection of its own), so that it knows when any client of this server
// could first have seen the key: recorded - (key seen - square seen) is the error the program
// adds beyond what the server's delivery costs every client. And it compares the moment the
// program took for each square's onset (written by odruch_bench) with the moment it saw it.
//
// It also reads the program's processor use from /proc in each kind of wait, and how long after
// the window appears the main menu comes up. Before the program is started it measures how long
// the X server takes to hand an injected key press, as the key event of the focused window, to a
// bare client that reads its connection without pause; with a launcher (Wine), also how long
// Wine takes to hand it to the raw input thread of a bare Win32 program (wine_raw_keys).
//
// Usage: timing_probe <bench folder> <output folder> <variant>=<trials>... [bare=<presses>]
// Variants: see odruch_bench ("false" also presses before each square, falseStartRun); bare: how
// many keys the bare clients are timed by (default 200). Variants given 0 trials alone (e.g.
// real=0) time the bare clients only. BENCH_PROBE_RT=1 runs the probe at real-time priority,
// sleeping wherever it waits for the server (for runs beside a load, which would otherwise delay
// the probe's own readings). PROBE_POLL_GAP_US sets a pause between two reads of the screen
// (default none); BENCH_TRACE writes the moments of each seen square and key press to standard
// error, and those of each press before a square on the program's clock, to be read beside its
// timing trace. BENCH_LAUNCHER starts the Windows build's odruch_bench.exe through a launcher
// (Wine: tests/windows/wine-run.sh with its prefix and DLL folders), and BENCH_PROGRAM_CLOCK=raw
// reads its onsets as moments of the raw monotonic clock (Wine's performance counter).

#include "StimulusLayout.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTextStream>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr int SignalsPerRun = 11; // the proper test's default count
constexpr int RunsPerLaunch = 12;
// Every signal's delay in the data of the false-start variant (false-starts/dane.txt).
constexpr double FalseStartDelayMs = 1000;

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// What to add to a moment of the program's clock to have it on the monotonic clock. Wine's
// performance counter is the raw monotonic clock (BENCH_PROGRAM_CLOCK=raw), which the system's
// time adjustments do not slew: the two are read together once.
double programClockOffsetMs()
{
    static const double offset = [] {
        if (qEnvironmentVariable("BENCH_PROGRAM_CLOCK") != QLatin1String("raw"))
            return 0.0;
        timespec raw {};
        const double before = nowMs();
        clock_gettime(CLOCK_MONOTONIC_RAW, &raw);
        const double after = nowMs();
        return (before + after) / 2 - (raw.tv_sec * 1e3 + raw.tv_nsec / 1e6);
    }();
    return offset;
}

// Sleeps most of the way, then spins for the last fraction of a millisecond.
void sleepUntil(double targetMs)
{
    const double coarse = targetMs - 0.3 - nowMs();
    if (coarse > 0) {
        const timespec ts { time_t(coarse / 1e3), long(std::fmod(coarse, 1e3) * 1e6) };
        nanosleep(&ts, nullptr);
    }
    while (nowMs() < targetMs) { }
}

void sleepMs(double ms)
{
    sleepUntil(nowMs() + ms);
}

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// Whether the probe runs at real-time priority: it then sleeps while it waits for the server,
// never spinning, which would keep the server off its processor.
bool realtime = false;

void raiseToRealtime()
{
    // Above the program's own real-time waits; the programs it starts do not inherit it.
    const sched_param priority { 20 };
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &priority) != 0)
        fail(QStringLiteral("BENCH_PROBE_RT: real-time priority refused (run as root)"));
    realtime = true;
}

// Waits until `display`'s connection has something to read, for at most `ms`.
void awaitInput(Display* display, int ms)
{
    pollfd socket { ConnectionNumber(display), POLLIN, 0 };
    poll(&socket, 1, ms);
}

class Screen
{
public:
    Screen()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            fail(QStringLiteral("cannot open the X display"));
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
            fail(QStringLiteral("the X server has no XTest extension"));
        m_root = DefaultRootWindow(m_display);
        watchRawKeys();
    }
    ~Screen()
    {
        XCloseDisplay(m_keys);
        XCloseDisplay(m_display);
    }

    // Forgets the raw key presses received so far.
    void dropKeys() { XSync(m_keys, True); }

    // Reads the key connection without pause until a raw key press comes in; its moment, or -1.
    double waitForRawKey(double timeoutMs)
    {
        const double end = nowMs() + timeoutMs;
        while (nowMs() < end) {
            if (realtime && XEventsQueued(m_keys, QueuedAlready) == 0)
                awaitInput(m_keys, 5);
            while (XEventsQueued(m_keys, QueuedAfterReading) > 0) {
                const double now = nowMs();
                XEvent event;
                XNextEvent(m_keys, &event);
                if (event.xcookie.type == GenericEvent && event.xcookie.extension == m_xinput
                    && event.xcookie.evtype == XI_RawKeyPress) {
                    if (XGetEventData(m_keys, &event.xcookie)) {
                        lastKeyServerTime = static_cast<XIRawEvent*>(event.xcookie.data)->time;
                        XFreeEventData(m_keys, &event.xcookie);
                    }
                    return now;
                }
            }
        }
        return -1;
    }

    QSize size() const
    {
        const int s = DefaultScreen(m_display);
        return { DisplayWidth(m_display, s), DisplayHeight(m_display, s) };
    }

    // Whether any pixel of the rectangle is white, or whether all are black.
    bool anyWhite(const QRect& r) { return count(r, 0xFFFFFF) > 0; }
    bool allBlack(const QRect& r) { return count(r, 0x000000) == r.width() * r.height(); }
    bool white(QPoint p) { return anyWhite(QRect(p, QSize(1, 1))); }

    // Waits for the pixel to turn white (or black); the moment it was first seen, or -1.
    // Between two reads the probe pauses for `pollGapMs` (0: reads back to back).
    double waitFor(QPoint p, bool toWhite, double timeoutMs)
    {
        const double end = nowMs() + timeoutMs;
        while (nowMs() < end) {
            const double asked = nowMs();
            if (white(p) == toWhite) {
                if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                    std::fprintf(stderr, "LASTPOLL %.3f\n", lastPoll);
                return nowMs();
            }
            lastPoll = asked;
            if (pollGapMs > 0) {
                const timespec gap { 0, long(pollGapMs * 1e6) };
                nanosleep(&gap, nullptr);
            }
        }
        return -1;
    }

    // Waits for a square at either place; which one (0 or 1) and the moment it was first seen,
    // or -1 for both after `timeoutMs`.
    std::pair<int, double> waitForEither(QPoint first, QPoint second, double timeoutMs)
    {
        const double end = nowMs() + timeoutMs;
        while (nowMs() < end) {
            if (white(first))
                return { 0, nowMs() };
            if (white(second))
                return { 1, nowMs() };
        }
        return { -1, -1 };
    }

    double pollGapMs = 0;
    double lastPoll = 0;
    // The server's time of the last raw key press waitForRawKey returned: the moment, in whole
    // milliseconds of the monotonic clock, the server took the key in.
    Time lastKeyServerTime = 0;

    // A key press and release; the moments the press's write to the server began and ended.
    // The server may already be reading it before the write returns: waking it is part of the
    // write.
    struct Press
    {
        double writing;
        double written;
    };
    Press press(KeySym key)
    {
        const KeyCode code = XKeysymToKeycode(m_display, key);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        const double writing = nowMs();
        XFlush(m_display);
        const double written = nowMs();
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
        return { writing, written };
    }

private:
    // Raw key presses of every device, on a connection of their own (nothing else is read there).
    void watchRawKeys()
    {
        m_keys = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 2, minor = 0;
        if (!m_keys || !XQueryExtension(m_keys, "XInputExtension", &m_xinput, &event, &error)
            || XIQueryVersion(m_keys, &major, &minor) != Success)
            fail(QStringLiteral("the X server has no XInput 2"));
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XIEventMask mask { XIAllMasterDevices, int(sizeof bits), bits };
        XISelectEvents(m_keys, DefaultRootWindow(m_keys), &mask, 1);
        XSync(m_keys, True);
    }

    int count(const QRect& r, unsigned long colour)
    {
        XImage* image = XGetImage(m_display, m_root, r.x(), r.y(), unsigned(r.width()),
            unsigned(r.height()), AllPlanes, ZPixmap);
        if (!image)
            fail(QStringLiteral("cannot read the screen"));
        int n = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                n += (XGetPixel(image, x, y) & 0xFFFFFF) == colour;
        XDestroyImage(image);
        return n;
    }

    Display* m_display;
    Display* m_keys = nullptr;
    int m_xinput = 0;
    Window m_root;
};

// The X server's own share of a key's way to the focused window: a bare client (no toolkit, no
// program code) with a window of its own that has the input focus, read without pause on a
// thread of the probe, noting the moment each key press event arrives.
class BareClient
{
public:
    BareClient()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            fail(QStringLiteral("cannot open the X display"));
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.event_mask = KeyPressMask;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 64, 64, 0,
            CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask,
            &attributes);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        m_reader = std::thread([this] { read(); });
    }
    ~BareClient()
    {
        m_stop = true;
        m_reader.join();
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }

    int presses() const { return m_presses; }
    double lastArrival()
    {
        const std::lock_guard lock(m_mutex);
        return m_lastArrival;
    }

private:
    void read()
    {
        while (!m_stop) {
            if (realtime && XEventsQueued(m_display, QueuedAlready) == 0)
                awaitInput(m_display, 5);
            // The moment is read after the read, never before it: a thread put off between
            // the two would note a key before it came.
            while (XEventsQueued(m_display, QueuedAfterReading) > 0) {
                const double now = nowMs();
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != KeyPress)
                    continue;
                const std::lock_guard lock(m_mutex);
                m_lastArrival = now;
                ++m_presses;
            }
        }
    }

    Display* m_display;
    Window m_window;
    std::thread m_reader;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_presses = 0;
    std::mutex m_mutex;
    double m_lastArrival = 0;
};

// The launcher BENCH_LAUNCHER names for the Windows build's programs (Wine), or none.
QStringList launcher()
{
    return qEnvironmentVariable("BENCH_LAUNCHER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Sets `process` to start a program of the bench folder, through the launcher if there is one.
void setProgram(
    QProcess& process, const QString& benchDir, const QString& name, const QStringList& arguments)
{
    const QString program = QDir(benchDir).filePath(name);
    if (launcher().isEmpty()) {
        process.setProgram(program);
        process.setArguments(arguments);
    } else {
        process.setProgram(launcher().first());
        process.setArguments(
            launcher().mid(1) + QStringList { program + QStringLiteral(".exe") } + arguments);
    }
}

// The next line the process writes, without its line end.
QString readLine(QProcess& process, int timeoutMs, const char* what)
{
    while (!process.canReadLine())
        if (!process.waitForReadyRead(timeoutMs))
            fail(QStringLiteral("no ") + QLatin1String(what));
    return QString::fromUtf8(process.readLine()).trimmed();
}

// One launch of odruch_bench.
class Program
{
public:
    Program(const QString& benchDir, const QString& variant)
    {
        // The false-start variant's signals all wait a whole second: time to press before them.
        const QString dataDir = variant == QLatin1String("false")
            ? QDir(benchDir).filePath(QStringLiteral("false-starts"))
            : benchDir;
        setProgram(m_process, benchDir, QStringLiteral("odruch_bench"), { variant, dataDir });
        // As a screen reader or an on-screen keyboard turns it on: Qt then offers every key to
        // the accessibility registry first and hands the window a copy without the server's time.
        if (variant == QLatin1String("a11y")) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), "1");
            m_process.setProcessEnvironment(environment);
        }
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted())
            fail(QStringLiteral("cannot start odruch_bench"));
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Processor time (user + system) used so far, in seconds.
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read the program's /proc entry"));
        // Fields after the parenthesised command name; utime and stime are fields 14 and 15.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
    }

    // Percent of one core used over the next `seconds`.
    double cpuPercent(double seconds)
    {
        const double before = cpuSeconds();
        sleepMs(seconds * 1e3);
        return 100.0 * (cpuSeconds() - before) / seconds;
    }

    // The times of the next report in milliseconds, and the onsets the program took for the
    // squares shown since the last one (monotonic clock, ms).
    struct Report
    {
        QList<int> times;
        QList<double> onsets;
    };
    Report report()
    {
        static const QRegularExpression timeLine(QStringLiteral("^\\d+ >(\\d+)[.,]?(\\d*)$"));
        static const QRegularExpression onsetLine(QStringLiteral("^ONSET (\\d+)$"));
        Report r;
        bool inReport = false;
        for (;;) {
            const QString line = readLine(m_process, 15000, "report from the program");
            if (line == QLatin1String("REPORT"))
                inReport = true;
            else if (line == QLatin1String("END") && inReport)
                return r;
            else if (const auto m = onsetLine.match(line); !inReport && m.hasMatch())
                r.onsets << m.captured(1).toDouble() / 1e3 + programClockOffsetMs();
            else if (const auto m = timeLine.match(line); inReport && m.hasMatch())
                r.times << m.captured(1).toInt() * 1000
                        + qRound((m.captured(2) + QStringLiteral("000")).left(3).toDouble());
        }
    }

    void waitForExit()
    {
        if (!m_process.waitForFinished(5000))
            fail(QStringLiteral("the program did not close on Esc"));
    }

private:
    QProcess m_process;
};

struct LatePress
{
    int recorded;
    double written;
    double serverTime;
};

// The presses of the false-start variant that answer nothing, and what the program made of them.
struct FalseStarts
{
    int early = 0; // presses of the signal's own key early in its delay
    int presses = 0; // presses near the delay's end, made before the probe saw the square
    int alreadyUp = 0; // none made there: the square was up already
    QList<int> taken; // the times recorded for presses before the square taken for answers
    // Presses the probe made before it saw the square that the server took in only in or after
    // the millisecond of the onset: answers for every client (the time recorded; the press's
    // write end and the server's moment of it, each less the onset, ms).
    QList<LatePress> cameUp;
    int withdrawn = 0; // squares shown, then withdrawn for a press before them
    QList<double> beforeOnset; // such a press to the onset of the square it withdrew, ms
};

struct Variant
{
    QString name;
    int trialsWanted;
    QList<double> errors; // recorded - true, ms, the press timed when its write returned
    QList<double> errorsFromWriteStart; // the same, the press timed when its write began
    QList<double> ownShare; // recorded - (key seen by the probe - square seen by the probe), ms
    QList<double> onsetGaps; // square seen by the probe - the program's onset, ms
    QList<double> menuLatency; // ms from the window appearing to the main menu
    std::map<QString, double> cpu; // percent of one core per state
    FalseStarts falseStarts; // the false-start variant's presses before the square
};

class Probe
{
public:
    Probe(const QString& benchDir)
        : m_benchDir(benchDir)
    {
        const QSize size = m_screen.size();
        m_left = placeCentre(4, size);
        m_right = placeCentre(6, size);
        m_middle = placeCentre(5, size);
        m_menuText = QRect(0, 0, 200, 24);
        m_centre = QRect(size.width() / 2 - 32, size.height() / 2 - 32, 64, 64);
        m_screen.pollGapMs = qEnvironmentVariableIntValue("PROBE_POLL_GAP_US") / 1000.0;
    }

    // One launch: the menu latency, the processor-use pass if asked for, then proper runs.
    void launch(Variant& v, bool measureCpu, int runs)
    {
        Program program(m_benchDir, v.name);
        const double shown = waitUntil([&] { return m_screen.allBlack(m_centre); }, 10000);
        const double menu = waitUntil([&] { return m_screen.anyWhite(m_menuText); }, 5000);
        v.menuLatency << menu - shown;
        sleepMs(300);
        if (measureCpu)
            cpuPass(program, v);
        else
            openComplexMenu();
        for (int run = 0; run < runs && v.errors.size() < v.trialsWanted; ++run) {
            if (v.name == QLatin1String("false"))
                falseStartRun(program, v);
            else
                properRun(program, v);
        }
        m_screen.press(XK_Escape); // the sub-menu back to the main menu
        sleepMs(300);
        m_screen.press(XK_Escape); // the main menu closes the program
        program.waitForExit();
    }

    // Key presses injected into the bare client as the trials inject them (a spin before the
    // press, reading the screen after it until the key is in); arrival - press for each, ms.
    QList<double> bareClientKeyLags(int presses)
    {
        BareClient client;
        QList<double> lags;
        while (lags.size() < presses) {
            sleepMs(nextDelay());
            const int before = client.presses();
            const double pressed = m_screen.press(XK_q).written;
            const double end = pressed + 2000;
            while (client.presses() == before) {
                m_screen.white(m_middle);
                if (nowMs() > end)
                    fail(QStringLiteral("the bare client got no key press"));
            }
            lags << client.lastArrival() - pressed;
        }
        return lags;
    }

    // Wine's own share: key presses into the bare Win32 program wine_raw_keys, started through
    // the launcher; its raw input thread's arrival - the probe's own sighting of the key, ms.
    QList<double> bareWindowsKeyLags(int presses)
    {
        QProcess process;
        setProgram(process, m_benchDir, QStringLiteral("wine_raw_keys"), {});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        const QString ready = readLine(process, 30000, "start of wine_raw_keys");
        if (ready != QLatin1String("READY"))
            fail(QStringLiteral("wine_raw_keys: ") + ready);
        sleepMs(1000); // its window mapped and focused
        static const QRegularExpression keyLine(QStringLiteral("^KEY (\\d+)$"));
        QList<double> lags;
        while (lags.size() < presses) {
            sleepMs(nextDelay());
            m_screen.dropKeys();
            m_screen.press(XK_q);
            const double seen = m_screen.waitForRawKey(2000);
            if (seen < 0)
                fail(QStringLiteral("the probe did not receive its own key press"));
            const auto m = keyLine.match(readLine(process, 2000, "key from wine_raw_keys"));
            if (!m.hasMatch())
                fail(QStringLiteral("wine_raw_keys wrote something else than a key"));
            lags << m.captured(1).toDouble() / 1e3 + programClockOffsetMs() - seen;
        }
        m_screen.press(XK_Escape);
        if (!process.waitForFinished(5000))
            fail(QStringLiteral("wine_raw_keys did not close on Esc"));
        return lags;
    }

private:
    static QPoint placeCentre(int code, QSize screen)
    {
        const std::optional<StimulusPlace> place = complexStimulusPlace(code, screen);
        return { place->x, place->y };
    }

    template <typename Condition> double waitUntil(Condition condition, double timeoutMs)
    {
        const double end = nowMs() + timeoutMs;
        while (!condition())
            if (nowMs() > end)
                fail(QStringLiteral("the screen did not change as expected"));
        return nowMs();
    }

    void openComplexMenu()
    {
        m_screen.press(XK_2);
        sleepMs(300);
    }

    // The trial test of the benchmark data: a 10-second delay, a square left standing, a report.
    void cpuPass(Program& program, Variant& v)
    {
        v.cpu[QStringLiteral("main menu")] = program.cpuPercent(10);
        openComplexMenu();
        v.cpu[QStringLiteral("sub-menu")] = program.cpuPercent(10);
        m_screen.press(XK_2);
        sleepMs(300);
        v.cpu[QStringLiteral("start prompt")] = program.cpuPercent(10);
        m_screen.press(XK_space);
        sleepMs(200);
        v.cpu[QStringLiteral("delay")] = program.cpuPercent(9);
        if (m_screen.waitFor(m_middle, true, 3000) < 0)
            fail(QStringLiteral("no square after the delay"));
        sleepMs(100);
        v.cpu[QStringLiteral("square shown")] = program.cpuPercent(5);
        m_screen.press(XK_space);
        for (const QPoint& place : { m_left, m_right, m_left, m_right })
            answer(place, 200);
        program.report();
        sleepMs(300);
        v.cpu[QStringLiteral("report")] = program.cpuPercent(10);
        m_screen.press(XK_Escape);
        sleepMs(300);
    }

    // One answered square, in ms: the press's write began and returned, and the probe's own
    // connection received it, each after the square was seen; and when the square was seen.
    struct Trial
    {
        double writing;
        double written;
        double keySeen;
        double seen;
    };

    // Waits for the square at `place`, answers it after `delayMs`.
    Trial answer(QPoint place, double delayMs)
    {
        const double seen = m_screen.waitFor(place, true, 5000);
        if (seen < 0)
            fail(QStringLiteral("no square where one was expected"));
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "SEEN %.3f\n", seen);
        m_screen.dropKeys();
        sleepUntil(seen + delayMs);
        const Screen::Press pressed = m_screen.press(place == m_left ? XK_q : XK_p);
        const double keySeen = m_screen.waitForRawKey(2000);
        if (keySeen < 0)
            fail(QStringLiteral("the probe did not receive its own key press"));
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "PRESS %.3f\n", pressed.written);
        if (m_screen.waitFor(place, false, 2000) < 0)
            fail(QStringLiteral("the square was not erased after its key"));
        return { pressed.writing - seen, pressed.written - seen, keySeen - seen, seen };
    }

    void properRun(Program& program, Variant& v)
    {
        m_screen.press(XK_1);
        sleepMs(300);
        m_screen.press(XK_space); // the start prompt
        QList<Trial> truth;
        for (int i = 0; i < SignalsPerRun; ++i)
            truth << answer(i % 2 == 0 ? m_left : m_right, nextDelay());
        const Program::Report recorded = program.report();
        if (recorded.times.size() != truth.size())
            fail(QStringLiteral("the report lists %1 times, %2 were given")
                     .arg(recorded.times.size())
                     .arg(truth.size()));
        // A program that cannot tell its onsets (the old design) writes none.
        if (!recorded.onsets.isEmpty() && recorded.onsets.size() != truth.size())
            fail(QStringLiteral("the program wrote %1 onsets for %2 squares")
                     .arg(recorded.onsets.size())
                     .arg(truth.size()));
        for (int i = 0; i < truth.size(); ++i) {
            v.errors << recorded.times[i] - truth[i].written;
            v.errorsFromWriteStart << recorded.times[i] - truth[i].writing;
            v.ownShare << recorded.times[i] - truth[i].keySeen;
            if (!recorded.onsets.isEmpty())
                v.onsetGaps << truth[i].seen - recorded.onsets[i];
        }
        sleepMs(200);
        m_screen.press(XK_Escape);
        sleepMs(300);
    }

    // A run where every signal meets two presses of its own key that answer nothing: one 100 ms
    // into its delay (a key pressed early, left over for a program that keeps the keys it saw),
    // and one from 10 ms before to 15 ms after the delay's end as the probe reckons it (the
    // erase of the last square, or the start key, plus the two periods the early press makes),
    // made only while the probe has not seen the square. Each lands in the delay (a new period
    // starts), or after it but before the square's onset (the square must go and come again),
    // or is taken for the answer: then the next signal's square comes instead, at the other
    // place. The probe answers each square it sees that is still up after its reaction delay.
    void falseStartRun(Program& program, Variant& v)
    {
        FalseStarts& f = v.falseStarts;
        m_screen.press(XK_1);
        sleepMs(300);
        m_screen.dropKeys();
        m_screen.press(XK_space); // the start prompt; the first delay starts when it is taken
        double delayFrom = m_screen.waitForRawKey(2000);
        QList<std::optional<Trial>> truth;
        struct NearPress
        {
            double written; // the moment the press's write ended, ms
            Time serverTime; // the server's moment of it, whole ms
        };
        QList<std::optional<NearPress>> nearPresses; // per signal
        // The moment the square of this signal was seen before its presses; -1 for not yet.
        double alreadySeen = -1;
        for (int i = 0; i < SignalsPerRun; ++i) {
            const QPoint place = i % 2 == 0 ? m_left : m_right;
            const QPoint other = i % 2 == 0 ? m_right : m_left;
            const KeySym key = i % 2 == 0 ? XK_q : XK_p;
            nearPresses << std::nullopt;
            if (alreadySeen < 0) {
                sleepUntil(delayFrom + 100);
                m_screen.press(key);
                ++f.early;
                sleepUntil(delayFrom + 2 * FalseStartDelayMs - 10 + 25 * nextFraction());
                if (m_screen.white(place)) {
                    ++f.alreadyUp;
                } else {
                    m_screen.dropKeys();
                    const double written = m_screen.press(key).written;
                    if (m_screen.waitForRawKey(2000) < 0)
                        fail(QStringLiteral("the probe did not receive its own key press"));
                    nearPresses.last() = NearPress { written, m_screen.lastKeyServerTime };
                    ++f.presses;
                    // On the program's clock, to be read beside its timing trace.
                    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                        std::fprintf(stderr, "NEAR written %.3f server %.0f\n",
                            written - programClockOffsetMs(),
                            double(m_screen.lastKeyServerTime) - programClockOffsetMs());
                }
            }
            for (;;) {
                const auto [which, seen] = alreadySeen >= 0
                    ? std::pair { 0, alreadySeen }
                    : m_screen.waitForEither(place, other, 3 * FalseStartDelayMs + 2000);
                alreadySeen = -1;
                // The last signal's square answered at once by the press before it (taken in
                // only after the onset), up too briefly to be seen: the report comes instead of
                // a next square. Where its press is judged below.
                if (which < 0 && i == SignalsPerRun - 1 && nearPresses.last()) {
                    truth << std::nullopt;
                    break;
                }
                if (which < 0)
                    fail(QStringLiteral("no square after a press before it"));
                if (which == 1) { // the next signal's square: this one was answered already
                    truth << std::nullopt;
                    alreadySeen = seen;
                    break;
                }
                sleepUntil(seen + nextDelay());
                if (!m_screen.white(place))
                    continue; // withdrawn for the press before it; it comes again
                m_screen.dropKeys();
                const Screen::Press pressed = m_screen.press(key);
                const double keySeen = m_screen.waitForRawKey(2000);
                if (keySeen < 0)
                    fail(QStringLiteral("the probe did not receive its own key press"));
                delayFrom = m_screen.waitFor(place, false, 2000);
                if (delayFrom < 0)
                    fail(QStringLiteral("the square was not erased after its key"));
                truth << Trial { pressed.writing - seen, pressed.written - seen, keySeen - seen,
                    seen };
                break;
            }
        }
        const Program::Report recorded = program.report();
        if (recorded.times.size() != truth.size())
            fail(QStringLiteral("the report lists %1 times for %2 signals")
                     .arg(recorded.times.size())
                     .arg(truth.size()));
        // Each square shown has its onset: those beyond one per signal were withdrawn.
        f.withdrawn += int(recorded.onsets.size()) - int(truth.size());
        for (int i = 0; i < truth.size(); ++i) {
            if (!nearPresses[i])
                continue;
            const double press = nearPresses[i]->written;
            const auto next = std::find_if(recorded.onsets.begin(), recorded.onsets.end(),
                [press](double onset) { return onset > press; });
            const bool soon
                = next != recorded.onsets.end() && *next - press < FalseStartDelayMs / 2;
            if (truth[i] && soon)
                f.beforeOnset << *next - press;
            if (truth[i])
                continue;
            // Taken for the answer: a fault if the server had the key before the onset (its
            // whole millisecond ended before it). A write ended before the onset and taken in by
            // a busy server after it is, for every client, a key after the square.
            const double onset = soon ? *next : *std::prev(next);
            if (!soon && next == recorded.onsets.begin())
                fail(QStringLiteral("no onset for a square answered before it was seen"));
            if (double(nearPresses[i]->serverTime) + 1 <= onset)
                f.taken << recorded.times[i];
            else
                f.cameUp << LatePress { recorded.times[i], press - onset,
                    double(nearPresses[i]->serverTime) - onset };
        }
        for (int i = 0; i < truth.size(); ++i) {
            if (!truth[i])
                continue;
            v.errors << recorded.times[i] - truth[i]->written;
            v.errorsFromWriteStart << recorded.times[i] - truth[i]->writing;
            v.ownShare << recorded.times[i] - truth[i]->keySeen;
            // The onset of the showing answered: the last one before the answer's press (the
            // program may take the onset after the probe saw the square, where its estimate is
            // late: the last one before the sighting would be the withdrawn showing's).
            const double answered = truth[i]->seen + truth[i]->writing;
            const auto after
                = std::upper_bound(recorded.onsets.begin(), recorded.onsets.end(), answered);
            if (after != recorded.onsets.begin())
                v.onsetGaps << truth[i]->seen - *std::prev(after);
        }
        sleepMs(200);
        m_screen.press(XK_Escape);
        sleepMs(300);
    }

    // 0 to 1, spread evenly by the golden ratio.
    double nextFraction()
    {
        m_spread = std::fmod(m_spread + 0.6180339887, 1.0);
        return m_spread;
    }

    // 150 to 600 ms, spread evenly by the golden ratio: no common step between the delays.
    double nextDelay()
    {
        m_phase = std::fmod(m_phase + 0.6180339887, 1.0);
        return 150.0 + 450.0 * m_phase;
    }

    Screen m_screen;
    QString m_benchDir;
    QPoint m_left, m_right, m_middle;
    QRect m_menuText, m_centre;
    double m_phase = 0.1234;
    double m_spread = 0.5678;
};

double percentile(QList<double> sorted, double p)
{
    const double rank = p * (sorted.size() - 1);
    const auto below = qsizetype(std::floor(rank));
    const auto above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (rank - below) * (sorted[above] - sorted[below]);
}

QString summary(const QString& name, QList<double> e)
{
    if (e.isEmpty())
        return name + QStringLiteral(" (no trials)");
    std::sort(e.begin(), e.end());
    double sum = 0, squares = 0;
    for (double x : e)
        sum += x;
    const double mean = sum / e.size();
    for (double x : e)
        squares += (x - mean) * (x - mean);
    const auto within
        = std::count_if(e.begin(), e.end(), [](double x) { return std::abs(x) <= 1; });
    const auto beyond2
        = std::count_if(e.begin(), e.end(), [](double x) { return std::abs(x) > 2; });
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
        .arg(name, -6)
        .arg(e.size(), 7)
        .arg(e.first(), 8, 'f', 3)
        .arg(percentile(e, 0.5), 8, 'f', 3)
        .arg(percentile(e, 0.99), 8, 'f', 3)
        .arg(e.last(), 8, 'f', 3)
        .arg(mean, 8, 'f', 3)
        .arg(std::sqrt(squares / (e.size() - 1)), 8, 'f', 3)
        .arg(100.0 * within / e.size(), 9, 'f', 2)
        .arg(beyond2, 7);
}

QString onsetSummary(const QString& name, QList<double> gaps)
{
    if (gaps.isEmpty())
        return QStringLiteral("%1 (the program writes no onsets)").arg(name, -6);
    std::sort(gaps.begin(), gaps.end());
    const auto before = std::count_if(gaps.begin(), gaps.end(), [](double x) { return x < 0; });
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(name, -6)
        .arg(gaps.size(), 7)
        .arg(gaps.first(), 8, 'f', 3)
        .arg(percentile(gaps, 0.5), 8, 'f', 3)
        .arg(percentile(gaps, 0.99), 8, 'f', 3)
        .arg(gaps.last(), 8, 'f', 3)
        .arg(before, 8);
}

QString falseStartSummary(const Variant& v)
{
    const FalseStarts& f = v.falseStarts;
    QList<double> before = f.beforeOnset;
    std::sort(before.begin(), before.end());
    // The press was made after its write began: a time below that by more than the report's
    // rounding and the server's whole-millisecond stamp is certainly below the true time.
    const auto below = std::count_if(v.errorsFromWriteStart.begin(), v.errorsFromWriteStart.end(),
        [](double x) { return x < -1.5; });
    QString line = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                       .arg(v.name, -6)
                       .arg(v.errors.size() + f.taken.size() + f.cameUp.size(), 7)
                       .arg(f.early, 6)
                       .arg(f.presses, 6)
                       .arg(f.alreadyUp, 5)
                       .arg(f.presses - f.withdrawn - f.taken.size() - f.cameUp.size(), 8)
                       .arg(f.withdrawn, 9)
                       .arg(f.cameUp.size(), 5)
                       .arg(f.taken.size(), 6)
                       .arg(below, 10);
    if (!before.isEmpty())
        line += QStringLiteral("   %1 %2 %3")
                    .arg(before.first(), 6, 'f', 3)
                    .arg(percentile(before, 0.5), 6, 'f', 3)
                    .arg(before.last(), 6, 'f', 3);
    for (int ms : f.taken)
        line += QStringLiteral("\n  taken for an answer, recorded %1 ms").arg(ms);
    for (const LatePress& late : f.cameUp)
        line += QStringLiteral("\n  late: its write ended %1 ms after the onset, the server's "
                               "moment %2 ms: an answer, recorded %3 ms")
                    .arg(late.written, 0, 'f', 3)
                    .arg(late.serverTime, 0, 'f', 3)
                    .arg(late.recorded);
    return line;
}

QString bareClientSummary(QList<double> lags)
{
    if (lags.isEmpty())
        return QStringLiteral("(none)");
    std::sort(lags.begin(), lags.end());
    const auto over = [&](double ms) {
        return std::count_if(lags.begin(), lags.end(), [ms](double x) { return x > ms; });
    };
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(lags.size(), 7)
        .arg(lags.first(), 8, 'f', 3)
        .arg(percentile(lags, 0.5), 8, 'f', 3)
        .arg(percentile(lags, 0.9), 8, 'f', 3)
        .arg(percentile(lags, 0.99), 8, 'f', 3)
        .arg(lags.last(), 8, 'f', 3)
        .arg(over(0.5), 8)
        .arg(over(1.0), 8);
}

void writeErrors(const Variant& v, const QString& outDir)
{
    QFile file(QDir(outDir).filePath(QStringLiteral("errors-%1.dat").arg(v.name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        fail(QStringLiteral("cannot write ") + file.fileName());
    QTextStream out(&file);
    for (double x : v.errors)
        out << QString::number(x, 'f', 4) << '\n';
}

QString report(
    const QList<Variant>& variants, const QList<double>& bareLags, const QList<double>& wineLags)
{
    QString text;
    QTextStream out(&text);
    out << "Key press from XTest to the focused window of a bare X client (no program), ms\n"
        << "presses      min   median      p90      p99      max  over0.5  over1.0\n"
        << bareClientSummary(bareLags) << "\n\n";
    if (!wineLags.isEmpty())
        out << "Key press from the probe's own sighting to the raw input thread of a bare Win32 "
               "program under Wine (no Qt, none of the kit's code): Wine's own share, ms\n"
            << "presses      min   median      p90      p99      max  over0.5  over1.0\n"
            << bareClientSummary(wineLags) << "\n\n";
    if (variants.isEmpty()) // the bare clients alone (every variant given 0 trials)
        return text;
    const char* header = "variant trials      min   median      p99      max     mean       sd  "
                         "within1%  beyond2\n";
    out << "Recorded - true reaction time, ms (the press timed when its write to the server "
           "returned)\n"
        << header;
    for (const Variant& v : variants)
        out << summary(v.name, v.errors) << '\n';
    out << "\nThe same, the press timed when its write began (the server may take it in before "
           "the write returns)\n"
        << header;
    for (const Variant& v : variants)
        out << summary(v.name, v.errorsFromWriteStart) << '\n';
    out << "\nThe program's own share: recorded - (key seen - square seen), both seen by the probe "
           "(the key as a raw XInput 2 event on a connection of its own), ms\n"
        << header;
    for (const Variant& v : variants)
        out << summary(v.name, v.ownShare) << '\n';
    out << "\nSquare seen by the probe - the program's onset for it, ms\n"
        << "variant squares      min   median      p99      max   before\n";
    for (const Variant& v : variants)
        out << onsetSummary(v.name, v.onsetGaps) << '\n';
    if (std::any_of(variants.begin(), variants.end(),
            [](const Variant& v) { return v.name == QLatin1String("false"); })) {
        out << "\nPresses before the square (variant false): early, 100 ms into the delay; near, "
               "around the delay's end before the probe saw the square (none where it was up "
               "already); of those, in the delay, or after it with the square withdrawn (press "
               "to that square's onset, ms), or taken in by the server only in or after the "
               "onset's millisecond "
               "(late: an answer for every client), or taken for an answer though the server had "
               "it before the onset; answers recorded "
               "more than "
               "1.5 ms below the true time (the press timed when its write began)\n"
            << "variant trials  early  near   up in-delay withdrawn  late  taken below-true   "
               "onset: "
               "min median    max\n";
        for (const Variant& v : variants)
            if (v.name == QLatin1String("false"))
                out << falseStartSummary(v) << '\n';
    }
    out << "\nProcessor use, % of one core\nstate         ";
    for (const Variant& v : variants)
        out << QStringLiteral("%1").arg(v.name, 8);
    out << '\n';
    for (const auto& [state, _] : variants.first().cpu) {
        out << QStringLiteral("%1").arg(state, -14);
        for (const Variant& v : variants)
            out << QStringLiteral("%1").arg(v.cpu.at(state), 8, 'f', 2);
        out << '\n';
    }
    out << "\nMain menu after the window appeared, ms (per launch)\n";
    for (const Variant& v : variants) {
        out << QStringLiteral("%1").arg(v.name, -6);
        for (double ms : v.menuLatency)
            out << ' ' << QString::number(ms, 'f', 1);
        out << '\n';
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    // <variant>=<trials>, in the order they take turns; bare=<presses>.
    static const QRegularExpression argument(
        QStringLiteral("^(real|false|drawn|a11y|spin|block|rt|old|bare)=(\\d+)$"));
    QList<Variant> variants;
    int presses = 200;
    for (int i = 3; i < argc; ++i) {
        const auto m = argument.match(QString::fromLocal8Bit(argv[i]));
        if (!m.hasMatch()) {
            variants.clear();
            break;
        }
        if (m.captured(1) == QLatin1String("bare"))
            presses = m.captured(2).toInt();
        else
            variants << Variant { m.captured(1), m.captured(2).toInt(), {}, {}, {}, {}, {}, {},
                {} };
    }
    if (variants.isEmpty()) {
        std::fprintf(stderr,
            "usage: timing_probe <bench folder> <output folder> <variant>=<trials>... "
            "[bare=<presses>]\n(variants: real, false, drawn, a11y, spin, block, rt, old)\n");
        return 2;
    }
    // The bare client reads its own connection on a thread of its own.
    XInitThreads();
    try {
        if (qEnvironmentVariableIntValue("BENCH_PROBE_RT") == 1)
            raiseToRealtime();
        Probe probe(QString::fromLocal8Bit(argv[1]));
        const QString outDir = QString::fromLocal8Bit(argv[2]);
        const QList<double> bareLags = probe.bareClientKeyLags(presses);
        std::fprintf(stderr, "bare client: %lld presses\n", qlonglong(bareLags.size()));
        QList<double> wineLags;
        if (!launcher().isEmpty()) {
            wineLags = probe.bareWindowsKeyLags(presses);
            std::fprintf(stderr, "bare Win32 program: %lld presses\n", qlonglong(wineLags.size()));
        }
        // The variants take turns, so that all meet the same machine at the same time.
        bool first = true;
        const auto wanting = [](const Variant& v) { return v.errors.size() < v.trialsWanted; };
        while (std::any_of(variants.begin(), variants.end(), wanting)) {
            for (Variant& v : variants) {
                if ((first && v.trialsWanted > 0) || wanting(v)) {
                    probe.launch(v, first, first ? 1 : RunsPerLaunch);
                    std::fprintf(stderr, "%s: %lld trials\n", qPrintable(v.name),
                        qlonglong(v.errors.size()));
                }
            }
            first = false;
        }
        variants.removeIf([](const Variant& v) { return v.trialsWanted == 0; });
        const QString text = report(variants, bareLags, wineLags);
        std::printf("%s", qPrintable(text));
        QFile file(QDir(outDir).filePath(QStringLiteral("timing.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            fail(QStringLiteral("cannot write ") + file.fileName());
        file.write(text.toUtf8());
        for (const Variant& v : variants)
            writeErrors(v, outDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "timing_probe: %s\n", e.what());
        return 1;
    }
    return 0;
}
