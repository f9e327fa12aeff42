#pragma once

#include "desktop/TimingWays.h"

#include <QtGlobal>
#include <functional>
#include <vector>

class QColor;
class QRect;

// How a square is put on the screen where the display can do it either way.
enum class Onset {
    Frame, // presented for the next display frame, whose start is its moment
    Drawn, // drawn at once, its moment the display's word that it is done
};

// One way of putting an area of the test screen on the screen and learning when it was there.
// The clock picks one when it attaches to the window and keeps it.
class Presentation
{
public:
    virtual ~Presentation() = default;

    // Puts `area` (window coordinates in the screen's pixels) in `colour` on the screen and
    // returns the moment (microseconds of the monotonic clock) it was there. `paint` has the
    // window paint the area itself, now: every way calls it, so that the window's own picture
    // of itself, which Qt shows again after a change of focus or size, holds the square too.
    virtual quint64 show(
        const QRect& area, const QColor& colour, const std::function<void()>& paint)
        = 0;

    // The way the next square is timed by, for the timing check's report.
    virtual TimingWay way() const = 0;
    // The better ways this machine refused so far, learnt from its first squares.
    virtual std::vector<RefusedWay> refusedWays() const { return {}; }
    // How many squares so far this way had to time by a coarser fallback than the one it names,
    // the system having given no frame time for them this once.
    virtual int fallbacks() const { return 0; }
};
