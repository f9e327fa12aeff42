/*
 * Times a square by arming the display's frame feedback, letting the caller paint, then waiting
 * for the compositor's answer.
 */
#include "wayland/WaylandPresentation.h"

#include "desktop/MonotonicClock.h"
#include "desktop/TimingTrace.h"
#include "wayland/WaylandDisplay.h"

WaylandPresentation::WaylandPresentation(std::shared_ptr<WaylandDisplay> display)
    : m_display(std::move(display))
{ }

quint64 WaylandPresentation::show(const QRect&, const QColor&, const std::function<void()>& paint)
{
    // Must come before paint(), as the feedback is for the surface's next commit.
    m_display->expectFrame();
    paint();
    const std::optional<quint64> frame = m_display->frameShown();
    if (!frame)
        ++m_fallbacks;
    // With no frame moment, the clock is read here, after the wait has ended.
    const quint64 onset = frame ? *frame : monotonicMicros();
    qCDebug(lcTiming).noquote() << "square painted onset" << traceMs(onset)
                                << (frame ? "compositor frame" : "painted");
    return onset;
}
