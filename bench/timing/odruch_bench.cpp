// The reaction program as the timing benchmark runs it: the real test screen on the real or the
// old-design clock. Every report shown is also written to standard output, between "REPORT" and
// "END" lines, for the probe to compare with the times it injected, and before it the moment the
// clock took for each square's onset ("ONSET" and microseconds of the monotonic clock).
//
// Usage: odruch_bench <variant> <folder of dane.txt>
//   real   the program as it is: squares timed from the display frame that shows them
//   a11y   the same, started with the accessibility bridge on (the probe sets that up)
//   false  the same, given the data whose delays leave the probe time to press before a square
//   drawn  squares drawn at once and timed by the X server's answer; on Windows, the window
//          paints them and keys are timed when their message is handled
//   spin, block, rt   the program with the key of a shown square awaited as SystemClock::KeyWait
//          Spin, Block, BlockRealtime
//   old    the clock of the old design

#include "OldDesignClock.h"
#include "TestFRM.h"
#include "clock/SystemClock.h"
#include "desktop/MonotonicClock.h"

#include <QApplication>
#include <QInputEvent>
#include <QPlainTextEdit>
#include <cstdio>
#include <memory>

namespace {

class ReportWriter : public QObject
{
public:
    explicit ReportWriter(QPlainTextEdit* memo)
        : QObject(memo)
        , m_memo(memo)
    {
        memo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QString text = m_memo->toPlainText();
        if (event->type() == QEvent::Show && text.startsWith(QStringLiteral("REAKCJA"))) {
            std::printf("REPORT\n%s\nEND\n", qPrintable(text));
            std::fflush(stdout);
        }
        return false;
    }

private:
    QPlainTextEdit* m_memo;
};

// Writes to standard error when the test screen handles each key and each paint, on the
// monotonic clock in ms, and how long after the X server stamped the key that was (the server's
// timestamps are whole milliseconds of the same clock).
class TraceWriter : public QObject
{
public:
    explicit TraceWriter(QWidget* form)
        : QObject(form)
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const double now = double(monotonicMicros()) / 1e3;
            const auto stamp = static_cast<QInputEvent*>(event)->timestamp();
            std::fprintf(stderr, "KEYLAG %.3f\n", now - double(stamp));
            std::fprintf(stderr, "KEY %.3f\n", now);
        } else if (event->type() == QEvent::Paint) {
            std::fprintf(stderr, "PAINT %.3f\n", double(monotonicMicros()) / 1e3);
        }
        return false;
    }
};

// The program's clock, writing the onset it takes for each white square.
class OnsetWriter : public SystemClock
{
public:
    quint64 showArea(
        const QRect& area, const QColor& colour, const std::function<void()>& paint) override
    {
        const quint64 shown = SystemClock::showArea(area, colour, paint);
        if (colour == Qt::white)
            std::printf("ONSET %llu\n", static_cast<unsigned long long>(shown));
        return shown;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // "a11y" is the program itself, started with the accessibility bridge on.
    const QStringList variants { QStringLiteral("real"), QStringLiteral("a11y"),
        QStringLiteral("false"), QStringLiteral("drawn"), QStringLiteral("spin"),
        QStringLiteral("block"), QStringLiteral("rt"), QStringLiteral("old") };
    if (args.size() != 3 || !variants.contains(args[1])) {
        std::fprintf(
            stderr, "usage: odruch_bench real|a11y|false|drawn|spin|block|rt|old <data folder>\n");
        return 2;
    }
    const QString variant = args[1];
    std::unique_ptr<Clock> clock;
    if (variant == QLatin1String("old"))
        clock = std::make_unique<OldDesignClock>();
    else
        clock = std::make_unique<OnsetWriter>();
    TfrmTest frmTest(*clock, nullptr, args[2]);
    new ReportWriter(frmTest.memWynik);
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        new TraceWriter(&frmTest);
    frmTest.showFullScreen();
    if (auto* system = dynamic_cast<SystemClock*>(clock.get())) {
        system->attach(frmTest, variant == QLatin1String("drawn") ? Onset::Drawn : Onset::Frame);
        if (variant == QLatin1String("spin"))
            system->setKeyWait(SystemClock::KeyWait::Spin);
        else if (variant == QLatin1String("block"))
            system->setKeyWait(SystemClock::KeyWait::Block);
        else if (variant == QLatin1String("rt"))
            system->setKeyWait(SystemClock::KeyWait::BlockRealtime);
    }
    return app.exec();
}
