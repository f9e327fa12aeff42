#pragma once

#include "desktop/KeyTiming.h"

#include <memory>

class WaylandDisplay;

// Key presses timed by the compositor's stamp on them, which Qt passes on in the key event (see
// WaylandDisplay::keyMoment).
class WaylandKeyTiming : public KeyTiming
{
public:
    explicit WaylandKeyTiming(std::shared_ptr<WaylandDisplay> display);

    Moment keyMoment(const QKeyEvent& event, quint64 now) override;
    TimingWay way() const override
    {
        return { QStringLiteral("Wayland: znacznik czasu kompozytora"), true };
    }

private:
    std::shared_ptr<WaylandDisplay> m_display;
};
