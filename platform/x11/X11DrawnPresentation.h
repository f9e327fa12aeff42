#pragma once

#include "x11/X11Presentation.h"

// Squares drawn at once, on the screen when the server answers the request that follows them.
// On a monitor they appear from the next display frame, which this way does not tell.
class X11DrawnPresentation : public X11Presentation
{
public:
    using X11Presentation::X11Presentation;

protected:
    std::optional<quint64> put(const QRect& area) override;
    TimingWay way() const override
    {
        return { QStringLiteral("X11 drawn: odpowiedź serwera, bez czasu klatki"), false };
    }
    const char* name() const override { return "drawn"; }
};
