#pragma once

#include <QtGlobal>

// A reading of the performance counter (QueryPerformanceCounter's, or one the system stamped an
// event with) as microseconds of the monotonic clock, monotonicMicros()'s.
quint64 performanceCounterMicros(qint64 counts);
