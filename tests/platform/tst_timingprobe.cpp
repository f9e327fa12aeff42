// The calls the test screen's timing relies on, as Wine answers them: a change in what works
// under Wine (a newer Wine, or a change of ours that asks differently) shows here. On Windows
// itself the lines are printed for the tester and nothing is compared.

#include "windows/TimingProbe.h"

#include <QFile>
#include <QTest>
#include <QWidget>

#include <windows.h>

namespace {

bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

class TestTimingProbe : public QObject
{
    Q_OBJECT
private slots:
    void callsAsWineAnswersThem()
    {
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: black"));
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList lines = probeTimingCalls(window);
        for (const QString& line : lines)
            qInfo().noquote() << line;
        if (!underWine())
            QSKIP("Not under Wine: the lines above are this machine's.");

        QFile baseline(QStringLiteral(KAMT_TIMING_BASELINE));
        QVERIFY(baseline.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList expected
            = QString::fromUtf8(baseline.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, expected);
    }
};

QTEST_MAIN(TestTimingProbe)
#include "tst_timingprobe.moc"
