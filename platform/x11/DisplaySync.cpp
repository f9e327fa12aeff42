#include "desktop/DisplaySync.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

void syncDisplay()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // The X server answers requests in order: once this reply is in, the painting before it
    // has reached the screen.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
