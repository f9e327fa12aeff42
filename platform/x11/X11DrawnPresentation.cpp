/*
 * Fills the area directly on the window and reports when the server answered.
 */
#include "x11/X11DrawnPresentation.h"

#include "desktop/MonotonicClock.h"
#include "x11/DirectDisplay.h"

#include <QRect>
#include <xcb/xcb.h>

std::optional<quint64> X11DrawnPresentation::put(const QRect& area)
{
    const xcb_rectangle_t rectangle { qint16(area.x()), qint16(area.y()), quint16(area.width()),
        quint16(area.height()) };
    xcb_poly_fill_rectangle(
        display().connection(), display().window(), graphicsContext(), 1, &rectangle);
    // The fill has no reply of its own; the clock is read only after this answer.
    if (!display().roundTrip())
        return std::nullopt;
    return monotonicMicros();
}
