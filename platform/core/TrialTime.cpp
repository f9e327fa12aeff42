#include "core/TrialTime.h"

namespace {

// The span after which the tick counter, and a clock's microseconds counted in whole ticks,
// come round again.
constexpr qint64 WrapMicros = (qint64(1) << 32) * 1000;

} // namespace

qint64 microsecondsBetween(quint64 from, quint64 to)
{
    // Exact for two readings of a 64-bit clock; for readings that wrapped with the tick counter
    // the remainder below brings the difference back to the short span between them.
    qint64 micros = static_cast<qint64>(to - from) % WrapMicros;
    if (micros >= WrapMicros / 2)
        micros -= WrapMicros;
    else if (micros < -WrapMicros / 2)
        micros += WrapMicros;
    return micros;
}

bool isFalseStart(quint64 onset, quint64 key)
{
    return microsecondsBetween(onset, key) < 0;
}

std::optional<quint32> reactionMilliseconds(quint64 onset, quint64 key)
{
    const qint64 micros = microsecondsBetween(onset, key);
    if (micros < 0)
        return std::nullopt;
    return static_cast<quint32>((micros + 500) / 1000);
}
