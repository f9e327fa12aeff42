// The reaction program as the timing benchmark runs it: the real test screen on the real or the
// old-design clock. Every report shown is also written to standard output, between "REPORT" and
// "END" lines, for the probe to compare with the times it injected.
//
// Usage: odruch_bench real|old <folder of dane.txt>

#include "OldDesignClock.h"
#include "SystemClock.h"
#include "TestFRM.h"

#include <QApplication>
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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("real") && args[1] != QLatin1String("old"))) {
        std::fprintf(stderr, "usage: odruch_bench real|old <data folder>\n");
        return 2;
    }
    std::unique_ptr<Clock> clock;
    if (args[1] == QLatin1String("real"))
        clock = std::make_unique<SystemClock>();
    else
        clock = std::make_unique<OldDesignClock>();
    TfrmTest frmTest(*clock, nullptr, args[2]);
    new ReportWriter(frmTest.memWynik);
    frmTest.showFullScreen();
    return app.exec();
}
