#include "desktop/NativeKey.h"

#include <QKeyEvent>

NativeKey nativeKey(const QKeyEvent& event)
{
    // Qt passes the scan code of the key message together with its extended-key flag: a key
    // with the flag shares its scan code with a main-block key (right Ctrl with left Ctrl,
    // keypad / with the / key) but is another key.
    constexpr quint32 extendedFlag = 0x100;
    const quint32 scanCode = event.nativeScanCode();
    const quint32 position = (scanCode & extendedFlag) ? 0 : (scanCode & 0xFF);
    return { position, static_cast<quint16>(event.nativeVirtualKey() & 0xFF) };
}
