#pragma once

#include "desktop/Presentation.h"
#include "x11/PixelFormat.h"

#include <memory>
#include <optional>

class DirectDisplay;

// Squares drawn on the window through the program's own X connection (see DirectDisplay), so
// that the moment they are on the screen is known from the server itself. How they are put
// there is the subclass's (X11DrawnPresentation, X11FramePresentation).
class X11Presentation : public Presentation
{
public:
    X11Presentation(std::shared_ptr<DirectDisplay> display, const PixelFormat& format);
    ~X11Presentation() override;

    quint64 show(
        const QRect& area, const QColor& colour, const std::function<void()>& paint) override;
    int fallbacks() const override { return m_fallbacks; }

    // Fills `area` (window coordinates in the screen's pixels, as the X server has them) with
    // `colour` and returns the moment (microseconds of the monotonic clock) it was on the
    // screen; nothing if it could not be drawn. Key presses that come in meanwhile are noted.
    // Drawing Qt has not yet sent or the server has not yet carried out may still land on the
    // area after.
    std::optional<quint64> fill(const QRect& area, const QColor& colour);

protected:
    // Puts `area` on the screen in the colour of the graphics context; as fill().
    virtual std::optional<quint64> put(const QRect& area) = 0;
    // What the trace calls this way.
    virtual const char* name() const = 0;
    // A square timed otherwise than put() tells: painted, or by the server's late answer.
    void noteFallback() { ++m_fallbacks; }

    DirectDisplay& display() const { return *m_display; }
    quint32 graphicsContext() const { return m_gc; }
    quint8 depth() const { return m_format.depth; }

private:
    std::shared_ptr<DirectDisplay> m_display;
    PixelFormat m_format;
    quint32 m_gc = 0;
    int m_fallbacks = 0;
};
