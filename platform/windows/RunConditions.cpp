#include "desktop/RunConditions.h"

#include "windows/RunConditionsCalls.h"

namespace {

// Windows wakes timers and sleeping threads on its clock interrupt, every 15.6 ms by default:
// a run's delays would land up to a whole interrupt late. One millisecond is the finest the
// multimedia timer API offers; it costs power, so it is held only while a run is on.
constexpr UINT FinestPeriodMs = 1;

// The power throttling (EcoQoS) of the process: on, off, or left to the system.
void setThrottling(ULONG control, ULONG state)
{
    PROCESS_POWER_THROTTLING_STATE throttling = {};
    throttling.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    throttling.ControlMask = control;
    throttling.StateMask = state;
    runConditionsCalls().setProcessInformation(
        GetCurrentProcess(), ProcessPowerThrottling, &throttling, sizeof(throttling));
}

} // namespace

RunConditionsCalls& runConditionsCalls()
{
    static RunConditionsCalls calls;
    return calls;
}

struct RunConditions::Held
{
    DWORD priorityClass = 0;
    bool period = false;
};

// The high priority class, never real-time: the program must not starve the input and display
// threads of the system it waits on. It puts the window's thread (at normal priority in it:
// 13) above other programs' threads, and the raw-input reader's thread (RawKeyboard, at
// time-critical priority: 15, the top of the classes below real-time) stays above the window's
// thread whatever boost the system gives that one, so that a key's press is noted before its
// message is handled. No multimedia class scheduler task is asked for: it would lift the window's
// thread into the real-time band, above the reader and the system's own input threads. Power
// throttling off keeps the processor from running the program slowly on a laptop's battery; the
// display and system are kept from sleeping through a long run.
RunConditions::RunConditions()
    : m_held(std::make_unique<Held>())
{
    const RunConditionsCalls& calls = runConditionsCalls();
    m_held->period = calls.beginPeriod(FinestPeriodMs) == TIMERR_NOERROR;
    m_held->priorityClass = calls.getPriorityClass(GetCurrentProcess());
    calls.setPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    setThrottling(PROCESS_POWER_THROTTLING_EXECUTION_SPEED, 0);
    calls.setExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

RunConditions::~RunConditions()
{
    const RunConditionsCalls& calls = runConditionsCalls();
    calls.setExecutionState(ES_CONTINUOUS);
    setThrottling(0, 0);
    if (m_held->priorityClass)
        calls.setPriorityClass(GetCurrentProcess(), m_held->priorityClass);
    if (m_held->period)
        calls.endPeriod(FinestPeriodMs);
}
