#pragma once

#include "desktop/Presentation.h"

#include <memory>

class WaylandDisplay;

// Squares painted by the window, timed from the frame in which the compositor showed them, as
// it tells through the presentation-time protocol (see WaylandDisplay).
class WaylandPresentation : public Presentation
{
public:
    explicit WaylandPresentation(std::shared_ptr<WaylandDisplay> display);

    quint64 show(
        const QRect& area, const QColor& colour, const std::function<void()>& paint) override;
    int fallbacks() const override { return m_fallbacks; }
    TimingWay way() const override
    {
        return { QStringLiteral("Wayland presentation-time: czas klatki"), true };
    }

private:
    std::shared_ptr<WaylandDisplay> m_display;
    int m_fallbacks = 0;
};
