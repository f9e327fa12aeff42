#include "desktop/NativeKey.h"

#include <QKeyEvent>

NativeKey nativeKey(const QKeyEvent& event)
{
    // X11 and Wayland both hand over the xkb keycode, which is the Linux input code + 8; codes
    // below 8 do not exist, and 0 is an event without one (the offscreen platform).
    constexpr quint32 xkbOffset = 8;
    const quint32 keycode = event.nativeScanCode();
    return { keycode > xkbOffset ? keycode - xkbOffset : 0, 0 };
}
