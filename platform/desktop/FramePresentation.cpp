#include "desktop/FramePresentation.h"

#include "desktop/DisplaySync.h"
#include "desktop/MonotonicClock.h"
#include "desktop/TimingTrace.h"

#include <QColor>
#include <QRect>

quint64 FramePresentation::show(
    const QRect& area, const QColor& colour, const std::function<void()>& paint)
{
    qCDebug(lcTiming).noquote() << "square" << colour.name() << "begins"
                                << traceMs(monotonicMicros());
    beginSquare();
    m_showing = true;
    // Everything drawn before is on its way to the screen first, so that none of it comes after.
    syncDisplay();
    std::optional<quint64> onset;
    if (!m_lost && !area.isEmpty()) {
        onset = presentSquare(area, colour);
        if (!onset) {
            m_lost = true;
            hideSquare();
            qCDebug(lcTiming).noquote() << "square present failed: squares painted from now on";
        }
    }
    paint();
    syncDisplay();
    m_showing = false;
    if (onset)
        return *onset;
    const quint64 painted = monotonicMicros();
    qCDebug(lcTiming).noquote() << "square painted onset" << traceMs(painted) << "painted";
    return painted;
}
