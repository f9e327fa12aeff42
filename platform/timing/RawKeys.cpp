#include "timing/RawKeys.h"

namespace {

// RAWKEYBOARD's prefix flags and the overrun's make code, as winuser.h defines them. The break
// flag (1) is left out of the code: a key's make and break are the same key.
constexpr quint16 RiKeyE0 = 2;
constexpr quint16 RiKeyE1 = 4;
constexpr quint16 KeyboardOverrunMakeCode = 0xFF;

constexpr quint32 ExtendedKey = 0x100;

} // namespace

std::optional<quint32> rawKeyCode(quint16 makeCode, quint16 flags)
{
    if (makeCode == 0 || makeCode == KeyboardOverrunMakeCode || (flags & RiKeyE1))
        return std::nullopt;
    return quint32(makeCode) | ((flags & RiKeyE0) ? ExtendedKey : 0);
}

bool HeldKeys::press(quint32 keycode, bool isBreak)
{
    if (isBreak) {
        m_down.erase(keycode);
        return false;
    }
    return m_down.insert(keycode).second;
}
