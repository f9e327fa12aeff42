#pragma once

#include "desktop/KeyTiming.h"

// The way every window system offers: a key press is timed when its event is handled.
class HandledKeyTiming : public KeyTiming
{
public:
    Moment keyMoment(const QKeyEvent& event, quint64 now) override;
    TimingWay way() const override { return { QStringLiteral("handled event"), false }; }
};
