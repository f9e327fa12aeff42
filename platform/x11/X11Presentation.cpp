/*
 * Shows a square through the program's own connection and returns its onset, with Qt's painting as
 * the fallback. show() drains earlier drawing, calls fill(), which sets the colour and leaves the
 * drawing to the subclass's put(), and starts the trial before paint() runs. The graphics context
 * lives as long as the object.
 */
#include "x11/X11Presentation.h"

#include "desktop/DisplaySync.h"
#include "desktop/MonotonicClock.h"
#include "desktop/TimingTrace.h"
#include "x11/DirectDisplay.h"

#include <QColor>
#include <QRect>
#include <xcb/xcb.h>

X11Presentation::X11Presentation(std::shared_ptr<DirectDisplay> display, const PixelFormat& format)
    : m_display(std::move(display))
    , m_format(format)
{
    xcb_connection_t* connection = m_display->connection();
    m_gc = xcb_generate_id(connection);
    xcb_create_gc(connection, m_gc, m_display->window(), 0, nullptr);
}

X11Presentation::~X11Presentation()
{
    // The body runs before m_display is released, so the connection is still held here.
    xcb_free_gc(m_display->connection(), m_gc);
}

quint64 X11Presentation::show(
    const QRect& area, const QColor& colour, const std::function<void()>& paint)
{
    // Everything drawn before is on the screen first, so that none of it lands on the square.
    syncDisplay();
    const std::optional<quint64> shown = fill(area, colour);
    if (shown) {
        // What came in while drawing was pressed before the square was there.
        const quint64 now = monotonicMicros();
        m_display->poll(now);
        m_display->startTrial();
        qCDebug(lcTiming).noquote() << "square" << colour.name() << "onset" << traceMs(*shown)
                                    << name() << "trial from" << traceMs(now);
    }
    // Runs after a successful fill too; the onset already taken stays the result.
    paint();
    syncDisplay();
    if (shown)
        return *shown;
    noteFallback();
    // Read after the sync, so the fallback onset does not precede the painting.
    const quint64 onset = monotonicMicros();
    qCDebug(lcTiming).noquote() << "square painted onset" << traceMs(onset) << "painted";
    return onset;
}

std::optional<quint64> X11Presentation::fill(const QRect& area, const QColor& colour)
{
    const std::optional<quint32> pixel = m_format.pixelOf(colour);
    if (!pixel || area.isEmpty())
        return std::nullopt;
    xcb_change_gc(m_display->connection(), m_gc, XCB_GC_FOREGROUND, &*pixel);
    return put(area);
}
