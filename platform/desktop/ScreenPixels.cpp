#include "desktop/ScreenPixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformscreen.h>

QSize nativeScreenSize(const QScreen& screen)
{
    // The platform's own geometry is in the screen's pixels on X11 and Windows, where Qt does
    // all the scaling; Wayland gives it in the compositor's units, whole pixels of the output
    // divided by its whole-number scale, which the platform screen's own ratio undoes exactly.
    const QPlatformScreen* platform = screen.handle();
    return platform->geometry().size() * platform->devicePixelRatio();
}

namespace {

qreal primaryScale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

} // namespace

int logicalPixels(int pixels)
{
    return qRound(pixels / primaryScale());
}

QRectF toLogical(const QRect& pixels, std::optional<qreal> scale)
{
    const qreal ratio = scale ? *scale : primaryScale();
    return { QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio };
}
