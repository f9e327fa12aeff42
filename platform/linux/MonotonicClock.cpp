#include "desktop/MonotonicClock.h"

#include <ctime>

quint64 monotonicMicros()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint64(ts.tv_sec) * 1'000'000 + quint64(ts.tv_nsec) / 1000;
}
