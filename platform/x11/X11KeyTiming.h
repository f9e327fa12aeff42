#pragma once

#include "desktop/KeyTiming.h"

#include <memory>

class DirectDisplay;

// Key presses timed from their arrival on the program's own X connection (see DirectDisplay).
class X11KeyTiming : public KeyTiming
{
public:
    explicit X11KeyTiming(std::shared_ptr<DirectDisplay> display);

    Moment keyMoment(const QKeyEvent& event, quint64 now) override;
    TimingWay way() const override { return { QStringLiteral("XInput 2 raw keys"), true }; }
    int socket() const override;
    void poll(quint64 now) override;

private:
    std::shared_ptr<DirectDisplay> m_display;
};
