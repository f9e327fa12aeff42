// What a run asks of Windows is held for the run and given back when it ends.

#include "desktop/RunConditions.h"
#include "windows/RunConditionsCalls.h"

#include <QTest>

#include <windows.h>

namespace {

// What the stand-ins for the system calls were asked, as the system would hold it.
struct Asked
{
    QList<UINT> periods; // the timer periods begun and not ended
    DWORD priorityClass = NORMAL_PRIORITY_CLASS;
    ULONG throttlingControl = 0; // the power throttling set last
    EXECUTION_STATE executionState = ES_CONTINUOUS;
};

Asked asked;

RunConditionsCalls standIns()
{
    RunConditionsCalls calls;
    calls.beginPeriod = [](UINT period) -> MMRESULT {
        asked.periods << period;
        return TIMERR_NOERROR;
    };
    calls.endPeriod = [](UINT period) -> MMRESULT {
        return asked.periods.removeOne(period) ? TIMERR_NOERROR : TIMERR_NOCANDO;
    };
    calls.getPriorityClass = [](HANDLE) -> DWORD { return asked.priorityClass; };
    calls.setPriorityClass = [](HANDLE, DWORD priorityClass) -> BOOL {
        asked.priorityClass = priorityClass;
        return TRUE;
    };
    calls.setProcessInformation
        = [](HANDLE, PROCESS_INFORMATION_CLASS, LPVOID information, DWORD) -> BOOL {
        asked.throttlingControl
            = static_cast<const PROCESS_POWER_THROTTLING_STATE*>(information)->ControlMask;
        return TRUE;
    };
    calls.setExecutionState = [](EXECUTION_STATE state) -> EXECUTION_STATE {
        const EXECUTION_STATE previous = asked.executionState;
        asked.executionState = state;
        return previous;
    };
    return calls;
}

} // namespace

class TestRunConditions : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        asked = {};
        runConditionsCalls() = standIns();
    }
    void cleanup() { runConditionsCalls() = {}; }

    // Run after run, as the sub-menu starts them: each takes everything and gives it all back
    // when it ends, before the report waits for Esc.
    void takenForEachRunAndGivenBack()
    {
        for (int run = 0; run < 2; ++run) {
            {
                const RunConditions conditions;
                QCOMPARE(asked.periods, QList<UINT> { 1 });
                QCOMPARE(asked.priorityClass, DWORD(HIGH_PRIORITY_CLASS));
                QCOMPARE(asked.throttlingControl, ULONG(PROCESS_POWER_THROTTLING_EXECUTION_SPEED));
                QCOMPARE(asked.executionState,
                    EXECUTION_STATE(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED));
            }
            QCOMPARE(asked.periods, QList<UINT> {});
            QCOMPARE(asked.priorityClass, DWORD(NORMAL_PRIORITY_CLASS));
            QCOMPARE(asked.throttlingControl, ULONG(0));
            QCOMPARE(asked.executionState, EXECUTION_STATE(ES_CONTINUOUS));
        }
    }

    // A timer period the system refused is not ended: that would end another one's.
    void aRefusedPeriodIsNotEnded()
    {
        runConditionsCalls().beginPeriod = [](UINT) -> MMRESULT { return TIMERR_NOCANDO; };
        asked.periods = { 1 };
        {
            const RunConditions conditions;
        }
        QCOMPARE(asked.periods, QList<UINT> { 1 });
    }

    // Through the system itself.
    void heldForTheRunAndGivenBack()
    {
        runConditionsCalls() = {};
        const DWORD before = GetPriorityClass(GetCurrentProcess());
        QCOMPARE_NE(before, DWORD(HIGH_PRIORITY_CLASS));
        {
            const RunConditions run;
            QCOMPARE(GetPriorityClass(GetCurrentProcess()), DWORD(HIGH_PRIORITY_CLASS));
            // The window's thread keeps its normal place in the class, below the raw-input
            // reader's time-critical one: no scheduler lifts it into the real-time band.
            QCOMPARE(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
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
