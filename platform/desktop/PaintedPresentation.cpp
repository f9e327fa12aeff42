#include "desktop/PaintedPresentation.h"

#include "desktop/DisplaySync.h"
#include "desktop/MonotonicClock.h"
#include "desktop/TimingTrace.h"

quint64 PaintedPresentation::show(const QRect&, const QColor&, const std::function<void()>& paint)
{
    // Everything drawn before is on the screen first, so that none of it lands on the area.
    syncDisplay();
    paint();
    syncDisplay();
    const quint64 onset = monotonicMicros();
    qCDebug(lcTiming).noquote() << "square painted onset" << traceMs(onset) << "painted";
    return onset;
}
