#pragma once

#include "desktop/Presentation.h"

// The way every window system offers: the window paints the area, and once the system has
// drawn it the moment is taken. Where the system shows windows through a compositor, the area
// reaches the screen with one of its later frames, which no one tells this way.
class PaintedPresentation : public Presentation
{
public:
    quint64 show(
        const QRect& area, const QColor& colour, const std::function<void()>& paint) override;
    TimingWay way() const override { return paintedWay(); }
    static TimingWay paintedWay()
    {
        return { QStringLiteral("painted: okno namalowane, bez czasu klatki"), false };
    }
};
