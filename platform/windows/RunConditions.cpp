#include "RunConditions.h"

// The headers below need the types windows.h declares.
#include <windows.h>

#include <avrt.h>
#include <timeapi.h>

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
    SetProcessInformation(
        GetCurrentProcess(), ProcessPowerThrottling, &throttling, sizeof(throttling));
}

} // namespace

struct RunConditions::Held
{
    DWORD priorityClass = 0;
    HANDLE multimedia = nullptr;
};

// High priority, never real-time: the program must not starve the input and display threads of
// the system it waits on. The multimedia class scheduler's "Games" task raises the thread that
// handles the window above other programs' without a privilege; power throttling off keeps the
// processor from running it slowly on a laptop's battery; the display and system are kept from
// sleeping through a long run.
RunConditions::RunConditions()
    : m_held(std::make_unique<Held>())
{
    timeBeginPeriod(FinestPeriodMs);
    m_held->priorityClass = GetPriorityClass(GetCurrentProcess());
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    DWORD taskIndex = 0;
    m_held->multimedia = AvSetMmThreadCharacteristicsW(L"Games", &taskIndex);
    setThrottling(PROCESS_POWER_THROTTLING_EXECUTION_SPEED, 0);
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

RunConditions::~RunConditions()
{
    SetThreadExecutionState(ES_CONTINUOUS);
    setThrottling(0, 0);
    if (m_held->multimedia)
        AvRevertMmThreadCharacteristics(m_held->multimedia);
    if (m_held->priorityClass)
        SetPriorityClass(GetCurrentProcess(), m_held->priorityClass);
    timeEndPeriod(FinestPeriodMs);
}
