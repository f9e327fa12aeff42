#pragma once

#include "desktop/PaintedPresentation.h"

#include <optional>

// A way that presents each square in a window of its own over the area, for a display frame
// whose moment it learns, and that can fail for good: a graphics device is lost (a driver update,
// a reset of the graphics processor, a remote session, a laptop switching graphics). The window
// paints the area too, every time, so that its own picture holds what the square's window shows.
//
// Once a square cannot be presented, the square's window is hidden, lest its last picture cover
// the area, and this square and every one after it are painted and timed as PaintedPresentation
// does, for the rest of the session; the timing trace says so.
class FramePresentation : public Presentation
{
public:
    quint64 show(const QRect& area, const QColor& colour, const std::function<void()>& paint) final;

    // A square could not be presented: the squares are painted from then on.
    bool lost() const { return m_lost; }
    TimingWay way() const final
    {
        return m_lost ? PaintedPresentation::paintedWay() : presentedWay();
    }

protected:
    // While show() is putting a square on the screen.
    bool showing() const { return m_showing; }

    // Before anything of a square is drawn.
    virtual void beginSquare() { }
    // Presents `area` in `colour` in the square's window and gives the moment its frame was on
    // the screen; nothing where it failed (and says why in the timing trace).
    virtual std::optional<quint64> presentSquare(const QRect& area, const QColor& colour) = 0;
    virtual void hideSquare() = 0;
    // The way squares are timed while they can be presented.
    virtual TimingWay presentedWay() const = 0;

private:
    bool m_showing = false;
    bool m_lost = false;
};
