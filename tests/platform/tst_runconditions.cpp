// What a run asks of Windows is held for the run and given back when it ends.

#include "RunConditions.h"

#include <QTest>

#include <windows.h>

class TestRunConditions : public QObject
{
    Q_OBJECT
private slots:
    void heldForTheRunAndGivenBack()
    {
        const DWORD before = GetPriorityClass(GetCurrentProcess());
        QCOMPARE_NE(before, DWORD(HIGH_PRIORITY_CLASS));
        {
            const RunConditions run;
            QCOMPARE(GetPriorityClass(GetCurrentProcess()), DWORD(HIGH_PRIORITY_CLASS));
            // The system's own record of the display request: on while the run is.
            QCOMPARE(
                SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED)
                    & ES_DISPLAY_REQUIRED,
                DWORD(ES_DISPLAY_REQUIRED));
        }
        QCOMPARE(GetPriorityClass(GetCurrentProcess()), before);
        QCOMPARE(SetThreadExecutionState(ES_CONTINUOUS) & ES_DISPLAY_REQUIRED, DWORD(0));
    }
};

QTEST_MAIN(TestRunConditions)
#include "tst_runconditions.moc"
