#include "desktop/HandledKeyTiming.h"

KeyTiming::Moment HandledKeyTiming::keyMoment(const QKeyEvent&, quint64 now)
{
    return { now, QStringLiteral("arrival none") };
}
