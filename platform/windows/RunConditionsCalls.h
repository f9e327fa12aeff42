#pragma once

// The headers below need the types windows.h declares.
#include <windows.h>

#include <timeapi.h>

// The system calls a run's conditions are taken and given back by: Windows's own, or a test's
// stand-ins, which note what was asked of them.
struct RunConditionsCalls
{
    decltype(&::timeBeginPeriod) beginPeriod = ::timeBeginPeriod;
    decltype(&::timeEndPeriod) endPeriod = ::timeEndPeriod;
    decltype(&::GetPriorityClass) getPriorityClass = ::GetPriorityClass;
    decltype(&::SetPriorityClass) setPriorityClass = ::SetPriorityClass;
    decltype(&::SetProcessInformation) setProcessInformation = ::SetProcessInformation;
    decltype(&::SetThreadExecutionState) setExecutionState = ::SetThreadExecutionState;
};

// The calls RunConditions makes; a test may replace them while no run is on.
RunConditionsCalls& runConditionsCalls();
