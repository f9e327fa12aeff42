#pragma once

#include <QtGlobal>
#include <optional>

class QColor;
struct xcb_connection_t;

// How a true-colour X visual lays a colour out in a pixel.
struct PixelFormat
{
    quint32 redMask = 0, greenMask = 0, blueMask = 0;
    quint8 depth = 0; // 0: not a true-colour visual

    // The format of `visual` on the server of `connection`; depth 0 where it is no true-colour one.
    static PixelFormat of(xcb_connection_t* connection, quint32 visual);

    // The pixel value of `colour`; nothing for a visual of another kind.
    std::optional<quint32> pixelOf(const QColor& colour) const;
};
