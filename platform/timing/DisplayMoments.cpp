/*
 * Turns server stamps and frame times into microsecond moments, falling back to the arrival or
 * handling time where they cannot be used. Both stamp functions rely on stampAge() to refuse a
 * foreign stamp.
 */
#include "timing/DisplayMoments.h"

#include <algorithm>

std::optional<quint32> stampAge(quint32 stamp, quint64 now)
{
    // Unsigned wrap-around carries the age over 2^32: millisecond 4294967300 cuts to 4, and 4
    // minus stamp 4294967290 gives 10. A stamp 1 ms ahead gives 4294967295, which the limit
    // refuses.
    const quint32 age = quint32(now / 1000) - stamp;
    if (age > 1000)
        return std::nullopt;
    return age;
}

quint64 stampBound(quint64 arrival, quint32 serverTime, quint64 stampLag)
{
    const std::optional<quint32> age = stampAge(serverTime, arrival);
    if (!age)
        return arrival;
    // Arrival 5003400 with stamp 5000 has age 3, so the stamp's millisecond ends at 5001000, plus
    // the lag.
    const quint64 stampEnd = (arrival / 1000 - *age + 1) * 1000 + stampLag;
    return std::min(arrival, stampEnd);
}

quint64 stampMoment(quint32 stamp, quint64 now)
{
    const std::optional<quint32> age = stamp == 0 ? std::nullopt : stampAge(stamp, now);
    if (!age)
        return now;
    return std::min(now, (now / 1000 - *age) * 1000 + 500);
}

quint64 frameMoment(bool skipped, quint64 ust, quint64 now)
{
    if (skipped)
        return 0;
    if (ust == 0 || ust > now || now - ust > 1'000'000)
        return now;
    return ust;
}
